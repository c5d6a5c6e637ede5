// The logarithms and the cosine of the deep pictures' smooth values and
// colourings, computed by the engine itself from IEEE additions,
// multiplications and divisions only, in a fixed order: the C libraries
// differ in the last bit of log and cos (glibc, the page's musl, glibc's
// own variants for processors with fused multiply-adds), and a last bit can
// turn a colour over. With these every build colours every pixel alike.
// Each is within about one unit in the last place of the true value.
#pragma once

#include <cstdint>
#include <cstring>

// x = 2^k (1 + f) with 1 + f in [sqrt(1/2), sqrt(2)), and ln(1 + f) = f - c.
struct DeepLogParts {
    double k;
    double f;
    double c;
};

// For finite x > 0 (normal or not).
inline DeepLogParts deep_log_parts(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int64_t k = 0;
    if ((bits >> 52) == 0) { // subnormal: scaled into the normal range
        x *= 0x1p54;
        std::memcpy(&bits, &x, sizeof bits);
        k = -54;
    }
    k += static_cast<int64_t>(bits >> 52) - 1023;
    bits = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52);
    double m;
    std::memcpy(&m, &bits, sizeof m);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++k;
    }
    // ln m = 2 atanh(s) = f - s (f - R), s = f / (2 + f), f = m - 1 (exact),
    // R = 2 s^2 / 3 + 2 s^4 / 5 + ... (|s| < 0.172: ten terms reach 2^-46 of R).
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double s2 = s * s;
    double r = 2.0 / 21.0;
    for (int n = 19; n >= 3; n -= 2) {
        r = r * s2 + 2.0 / n;
    }
    r *= s2;
    return {static_cast<double>(k), f, s * (f - r)};
}

// ln x for finite x > 0.
inline double deep_log(double x) {
    const DeepLogParts p = deep_log_parts(x);
    // ln 2 in two parts, the first with its low bits clear so that k times it
    // is exact.
    const double ln2_high = 0x1.62e42ffp-1;
    const double ln2_low = -0x1.718432a1b0e26p-35;
    return p.k * ln2_high + ((p.f - p.c) + p.k * ln2_low);
}

// a b = high + low exactly (Dekker's product, without a fused multiply-add).
inline void deep_exact_product(double a, double b, double *high, double *low) {
    const double split = 134217729.0; // 2^27 + 1
    const double ta = split * a;
    const double a1 = ta - (ta - a);
    const double a2 = a - a1;
    const double tb = split * b;
    const double b1 = tb - (tb - b);
    const double b2 = b - b1;
    *high = a * b;
    *low = ((a1 * b1 - *high) + a1 * b2 + a2 * b1) + a2 * b2;
}

// log2 x for finite x > 0: k + (f - c) / ln 2, the product f / ln 2 kept
// exact, so that the result is rounded about once.
inline double deep_log2(double x) {
    const DeepLogParts p = deep_log_parts(x);
    const double inv_ln2_high = 0x1.71547652b82fep+0;
    const double inv_ln2_low = 0x1.777d0ffda0d24p-56;
    double high;
    double low;
    deep_exact_product(p.f, inv_ln2_high, &high, &low);
    const double sum = p.k + high;
    const double sum_low = p.k != 0.0 ? (p.k - sum) + high : 0.0;
    return sum + (sum_low + ((low + p.f * inv_ln2_low) - p.c * (inv_ln2_high + inv_ln2_low)));
}

// cos t for |t| below 2^20 (the colourings' phases reach about 10^5); NaN
// beyond, for infinities and for NaN.
inline double deep_cos(double t) {
    if (!(t > -0x1p20 && t < 0x1p20)) {
        return t - t; // NaN, as the C library's cos gives beyond its range
    }
    // x = t - n 2pi, in about [-pi, pi], with 2pi in three parts, the first
    // two with their low bits clear so that n times them is exact.
    const double two_pi_1 = 0x1.921fb544p+2;
    const double two_pi_2 = 0x1.0b4611a6p-32;
    const double two_pi_3 = 0x1.3198a2e037073p-67;
    const double turns = t * 0x1.45f306dc9c883p-3;
    const double n = static_cast<double>(static_cast<int64_t>(turns + (turns < 0.0 ? -0.5 : 0.5)));
    double x = ((t - n * two_pi_1) - n * two_pi_2) - n * two_pi_3;
    x = x < 0.0 ? -x : x;
    double sign = 1.0;
    if (x > 0x1.921fb54442d18p+0) { // cos x = -cos(pi - x)
        x = 0x1.921fb54442d18p+1 - x;
        sign = -1.0;
    }
    // Taylor series on [0, pi/4] of cos x, or of sin(pi/2 - x), each to the
    // term below 2^-60.
    if (x <= 0x1.921fb54442d18p-1) {
        const double x2 = x * x;
        double q = -1.0 / 6402373705728000.0; // -1 / 18!
        q = q * x2 + 1.0 / 20922789888000.0;
        q = q * x2 - 1.0 / 87178291200.0;
        q = q * x2 + 1.0 / 479001600.0;
        q = q * x2 - 1.0 / 3628800.0;
        q = q * x2 + 1.0 / 40320.0;
        q = q * x2 - 1.0 / 720.0;
        q = q * x2 + 1.0 / 24.0;
        q = q * x2 - 0.5;
        return sign * (1.0 + x2 * q);
    }
    const double y = 0x1.921fb54442d18p+0 - x;
    const double y2 = y * y;
    double q = 1.0 / 355687428096000.0; // 1 / 17!
    q = q * y2 - 1.0 / 1307674368000.0;
    q = q * y2 + 1.0 / 6227020800.0;
    q = q * y2 - 1.0 / 39916800.0;
    q = q * y2 + 1.0 / 362880.0;
    q = q * y2 - 1.0 / 5040.0;
    q = q * y2 + 1.0 / 120.0;
    q = q * y2 - 1.0 / 6.0;
    return sign * (y + y * (y2 * q));
}
