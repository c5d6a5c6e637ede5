// The operations the perturbation loop and the approximation tables need,
// for both of their number types: double while the deltas fit in it, the
// extended-exponent float beyond. Loops are written once, as templates.
#pragma once

#include "deep/floatexp.h"

#include <cmath>

template <class T> T deep_from_double(double x);
template <> inline double deep_from_double<double>(double x) {
    return x;
}
template <> inline FloatExp deep_from_double<FloatExp>(double x) {
    return floatexp_from(x);
}

// The nearest value of the type: for double, 0 below its range.
template <class T> T deep_from_floatexp(FloatExp x);
template <> inline double deep_from_floatexp<double>(FloatExp x) {
    return floatexp_to_double(x);
}
template <> inline FloatExp deep_from_floatexp<FloatExp>(FloatExp x) {
    return x;
}

inline double deep_to_double(double x) {
    return x;
}
inline double deep_to_double(FloatExp x) {
    return floatexp_to_double(x);
}

// a < b for non-negative values.
inline bool deep_less(double a, double b) {
    return a < b;
}
inline bool deep_less(FloatExp a, FloatExp b) {
    return floatexp_less_positive(a, b);
}

inline double deep_sqrt(double x) {
    return std::sqrt(x);
}
inline FloatExp deep_sqrt(FloatExp x) {
    if (x.m == 0.0) {
        return x;
    }
    // An even exponent keeps the root exact to the double's rounding.
    const int64_t odd = x.e & 1;
    return floatexp_normal(std::sqrt(x.m * (odd ? 2.0 : 1.0)), (x.e - odd) / 2);
}

// |re| + |im|: a bound on the modulus within a factor of sqrt 2.
inline double deep_modulus_bound(double re, double im) {
    return std::fabs(re) + std::fabs(im);
}
inline FloatExp deep_modulus_bound(FloatExp re, FloatExp im) {
    return floatexp_abs(re) + floatexp_abs(im);
}

inline double deep_divide(double a, double b) {
    return a / b;
}
inline FloatExp deep_divide(FloatExp a, FloatExp b) {
    return floatexp_normal(a.m / b.m, a.e - b.e);
}

// A value is usable: finite (and for doubles, not NaN).
inline bool deep_finite(double x) {
    return std::isfinite(x);
}
inline bool deep_finite(FloatExp x) {
    return std::isfinite(x.m);
}

inline bool deep_positive(double x) {
    return x > 0.0;
}
inline bool deep_positive(FloatExp x) {
    return x.m > 0.0;
}
