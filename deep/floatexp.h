// An extended-exponent float: a double mantissa with an integer exponent, so
// that the deltas of a deep location (1e-1000 and beyond) keep double's
// 53 bits where a double would have flushed them to zero. A small value
// type: value = m * 2^e with |m| in [1, 2), or m = 0 with the lowest
// exponent, so that additions align without a special case.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

struct FloatExp {
    double m;
    int64_t e;
};

// The exponent of zero: far below any value's, yet clear of overflow when two
// are added (a product of zeros stays zero through the mantissa).
constexpr int64_t floatexp_zero_exponent = INT64_MIN / 4;

// m * 2^e for finite m with its exponent field taken out.
inline FloatExp floatexp_normal(double m, int64_t e) {
    uint64_t bits;
    std::memcpy(&bits, &m, sizeof bits);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    if (field == 0) {
        if (m == 0.0) {
            return {0.0, floatexp_zero_exponent};
        }
        // Subnormal: frexp handles the rare case.
        int shift = 0;
        const double f = std::frexp(m, &shift);
        return {2.0 * f, e + shift - 1};
    }
    bits = (bits & ~(uint64_t{0x7ff} << 52)) | (uint64_t{1023} << 52);
    double unit;
    std::memcpy(&unit, &bits, sizeof unit);
    return {unit, e + field - 1023};
}

inline FloatExp floatexp_from(double x) {
    return floatexp_normal(x, 0);
}

// 2^k as a double for k in -1022 .. 1023.
inline double floatexp_power_of_two(int64_t k) {
    const uint64_t bits = static_cast<uint64_t>(k + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The nearest double: zero below its range, infinity above.
inline double floatexp_to_double(FloatExp x) {
    if (x.e > 1023) {
        return x.m * HUGE_VAL;
    }
    if (x.e >= -1022) {
        return x.m * floatexp_power_of_two(x.e);
    }
    if (x.e < -1100) {
        return 0.0 * x.m;
    }
    return std::ldexp(x.m, static_cast<int>(x.e));
}

inline FloatExp operator*(FloatExp a, FloatExp b) {
    return floatexp_normal(a.m * b.m, a.e + b.e);
}
inline FloatExp operator*(FloatExp a, double b) {
    return floatexp_normal(a.m * b, a.e);
}
inline FloatExp operator-(FloatExp a) {
    return {-a.m, a.e};
}

inline FloatExp operator+(FloatExp a, FloatExp b) {
    if (a.e < b.e) {
        const FloatExp t = a;
        a = b;
        b = t;
    }
    const int64_t d = b.e - a.e; // <= 0
    if (d < -60) {
        return a;
    }
    return floatexp_normal(a.m + b.m * floatexp_power_of_two(d), a.e);
}
inline FloatExp operator-(FloatExp a, FloatExp b) {
    return a + (-b);
}

// a < b for non-negative a and b.
inline bool floatexp_less_positive(FloatExp a, FloatExp b) {
    return a.e < b.e || (a.e == b.e && a.m < b.m);
}

inline FloatExp floatexp_abs(FloatExp a) {
    return {std::fabs(a.m), a.e};
}
inline FloatExp floatexp_ldexp(FloatExp a, int64_t k) {
    return a.m == 0.0 ? a : FloatExp{a.m, a.e + k};
}
