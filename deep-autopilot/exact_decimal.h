// Exact decimals for the autopilot's centre: digits x 10^exponent, added
// without rounding, so a flight's centre keeps every digit its moves gave it
// whatever the depth, and is the same text on every machine.
#pragma once

#include <cstdint>
#include <string>

struct ExactDecimal {
    bool negative = false;
    std::string digits; // most significant first, no leading zeros; empty is 0
    int64_t exponent = 0;
};

// A decimal as deep_decimal_valid accepts it; false for anything else.
bool exact_decimal_parse(const std::string &text, ExactDecimal *value);

// units x 10^exponent.
ExactDecimal exact_decimal_of(int64_t units, int64_t exponent);

ExactDecimal exact_decimal_add(const ExactDecimal &a, const ExactDecimal &b);
ExactDecimal exact_decimal_subtract(const ExactDecimal &a, const ExactDecimal &b);

// The value in units of 10^unit_exponent as a double, from its 15 leading
// digits and scaled by tens one at a time (plain IEEE steps, so the same
// double everywhere).
double exact_decimal_in_units(const ExactDecimal &value, int64_t unit_exponent);

// The digits below 10^exponent dropped (toward 0).
ExactDecimal exact_decimal_truncated(const ExactDecimal &value, int64_t exponent);

// Plain positional text without an exponent: "-0.000125", "1.5", "0".
std::string exact_decimal_text(const ExactDecimal &value);
