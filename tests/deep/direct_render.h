// The deep engine's yardstick: every pixel of a location iterated directly
// in MPFR, at a precision chosen per pixel from the orbit's own sensitivity,
// so that its counts are the true escape counts the engine must reproduce.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zq_deep_check {

// A location as its decimals stand: the centre, the zoom (the picture's
// height spans 4 / zoom), the iteration limit and the picture's size.
struct DirectLocation {
    std::string re;
    std::string im;
    std::string zoom;
    std::uint32_t iterations = 0;
    int width = 0;
    int height = 0;
    // A band of the picture only: rows first_row .. first_row + row_count - 1
    // (row_count 0: to the bottom), to check rows of a large picture.
    int first_row = 0;
    int row_count = 0;
};

// What the render learnt about precision: the bits the pixels started at,
// the most any pixel needed, and how many pixels had to be redone deeper.
struct DirectStats {
    long start_bits = 0;
    long most_bits = 0;
    long redone_pixels = 0;
};

// True when text is a plain decimal: a sign, digits with at most one point,
// an optional exponent with digits ("abc", "1e", "0x10", "inf" are not).
bool is_decimal(const std::string &text);

// The counts of the band, rows top first; extra_bits raises every pixel's precision (to
// show that more bits change nothing). threads: 0 for every core.
// Throws std::invalid_argument for a malformed location.
std::vector<std::uint32_t> direct_render(const DirectLocation &location, int threads = 0,
                                         long extra_bits = 0, DirectStats *stats = nullptr);

} // namespace zq_deep_check
