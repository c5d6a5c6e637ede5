// A deep location: the centre as decimal texts of any length, the zoom (the
// picture's height spans 4 / zoom in the plane) and the iteration limit.
// The texts are kept as given, so they go out again digit for digit.
#pragma once

#include <cstdint>
#include <string>

struct DeepLocation {
    std::string re;   // decimal, any length
    std::string im;   // decimal, any length
    std::string zoom; // positive decimal, exponent allowed: "2.56e157"
    uint32_t iterations = 0;
};

constexpr uint32_t deep_iteration_limit = 100000000;

// A zoom as mantissa and exponent: zoom = mantissa * 10^exponent10, the
// mantissa in [1, 10).
struct DeepZoom {
    double mantissa;
    int64_t exponent10;
};

// A decimal: an optional sign, digits with an optional point (at least one
// digit), and an optional exponent "e" or "E" with an optional sign and at
// least one digit (its value within +-10^9). Nothing else: no spaces, no
// "0x", no "inf" or "nan".
bool deep_decimal_valid(const std::string &text);

// The zoom of a valid decimal; false when it is not a decimal or not above 0.
bool deep_zoom_parse(const std::string &text, DeepZoom *zoom);

// log2 of the zoom (only as close as a double: for sizes and precisions).
double deep_zoom_log2(const DeepZoom &zoom);

// Checks every field; returns an empty string, or what is wrong, naming the
// field ("the zoom is not a decimal: 1e").
std::string deep_location_problem(const DeepLocation &location);

// Reads an iteration limit from decimal text (digits only; 1 .. 10^8).
bool deep_iterations_parse(const std::string &text, uint32_t *iterations);
