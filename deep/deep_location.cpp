// Decimal texts checked by hand, so that what MPFR later reads is exactly
// what the user wrote (MPFR alone would take "0x10" or "inf").
#include "deep/deep_location.h"

#include <cmath>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a valid decimal: the digits with the point taken out, where
// the point stood, and the exponent's value.
struct DecimalParts {
    bool negative = false;
    std::string digits;
    int64_t point = 0; // digits before the point
    int64_t exponent = 0;
};

constexpr int64_t exponent_limit = 1000000000;

bool split_decimal(const std::string &text, DecimalParts *parts) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        parts->negative = text[i] == '-';
        ++i;
    }
    bool seen_point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            parts->digits += c;
            if (!seen_point) {
                ++parts->point;
            }
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (parts->digits.empty()) {
        return false;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != 'e' && text[i] != 'E') {
        return false;
    }
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative_exponent = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i])) {
            return false;
        }
        parts->exponent = parts->exponent * 10 + (text[i] - '0');
        if (parts->exponent > exponent_limit) {
            return false;
        }
    }
    if (negative_exponent) {
        parts->exponent = -parts->exponent;
    }
    return true;
}

} // namespace

bool deep_decimal_valid(const std::string &text) {
    DecimalParts parts;
    return split_decimal(text, &parts);
}

bool deep_zoom_parse(const std::string &text, DeepZoom *zoom) {
    DecimalParts parts;
    if (!split_decimal(text, &parts) || parts.negative) {
        return false;
    }
    size_t first = 0;
    while (first < parts.digits.size() && parts.digits[first] == '0') {
        ++first;
    }
    if (first == parts.digits.size()) {
        return false; // zero
    }
    // 17 significant digits make the double mantissa.
    double mantissa = 0.0;
    for (size_t d = first; d < parts.digits.size() && d < first + 17; ++d) {
        mantissa = mantissa * 10.0 + (parts.digits[d] - '0');
    }
    const size_t used = parts.digits.size() - first < 17 ? parts.digits.size() - first : 17;
    mantissa /= std::pow(10.0, static_cast<double>(used - 1));
    int64_t exponent = parts.point - static_cast<int64_t>(first) - 1 + parts.exponent;
    if (mantissa >= 10.0) { // rounding of 9.999...
        mantissa /= 10.0;
        ++exponent;
    }
    zoom->mantissa = mantissa;
    zoom->exponent10 = exponent;
    return true;
}

double deep_zoom_log2(const DeepZoom &zoom) {
    return std::log2(zoom.mantissa) + static_cast<double>(zoom.exponent10) * std::log2(10.0);
}

bool deep_iterations_parse(const std::string &text, uint32_t *iterations) {
    if (text.empty()) {
        return false;
    }
    uint64_t value = 0;
    for (char c : text) {
        if (!is_digit(c)) {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > deep_iteration_limit) {
            return false;
        }
    }
    if (value < 1) {
        return false;
    }
    *iterations = static_cast<uint32_t>(value);
    return true;
}

std::string deep_location_problem(const DeepLocation &location) {
    if (!deep_decimal_valid(location.re)) {
        return "the real part is not a decimal: " + location.re;
    }
    if (!deep_decimal_valid(location.im)) {
        return "the imaginary part is not a decimal: " + location.im;
    }
    DeepZoom zoom;
    if (!deep_decimal_valid(location.zoom)) {
        return "the zoom is not a decimal: " + location.zoom;
    }
    if (!deep_zoom_parse(location.zoom, &zoom)) {
        return "the zoom is not above 0: " + location.zoom;
    }
    if (location.iterations < 1 || location.iterations > deep_iteration_limit) {
        return "the iteration limit is not 1 .. 100000000";
    }
    return std::string();
}
