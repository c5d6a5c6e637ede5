// How far an engine's counts are from the direct render's, and whether that
// is within what the deep engine promises: at least 99.8 % of the pixels
// identical and at most 1 pixel in 2,000 off by more than 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zq_deep_check {

struct Agreement {
    std::size_t pixels = 0;
    std::size_t identical = 0;
    std::size_t off_by_more_than_2 = 0;
    std::uint32_t largest_difference = 0;
    // The first few differing pixels, "x,y direct/engine", for the report.
    std::vector<std::string> examples;

    bool holds() const;
    std::string summary() const;
};

// direct and engine: counts of a width-wide picture (or of its rows from
// first_row on, for the examples' places), rows top first.
Agreement compare_counts(const std::vector<std::uint32_t> &direct,
                         const std::vector<std::uint32_t> &engine, int width, int first_row = 0);

// A counts file (little-endian uint32, nothing else); empty when unreadable.
std::vector<std::uint32_t> read_counts(const std::string &path);
bool write_counts(const std::string &path, const std::vector<std::uint32_t> &counts);

} // namespace zq_deep_check
