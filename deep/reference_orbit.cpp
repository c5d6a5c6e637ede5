// The reference orbit in MPFR: two multiplications and a square a step.
#include "deep/reference_orbit.h"

#include "deep/mpfr_orbit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mpfr.h>
#include <new>

namespace {

// The place of a decimal's last digit as a power of 2 below the unit: 1.25
// gives log2(100), 3e-34 gives 34 log2(10). 0 for whole numbers.
double last_digit_bits(const std::string &text) {
    long digits_after_point = 0;
    long exponent = 0;
    bool point = false;
    size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            point = true;
        } else if (point && text[i] >= '0' && text[i] <= '9') {
            ++digits_after_point;
        }
    }
    if (i < text.size()) {
        exponent = std::strtol(text.c_str() + i + 1, nullptr, 10);
    }
    return std::max(0.0, static_cast<double>(digits_after_point - exponent) * std::log2(10.0));
}

} // namespace

int reference_precision_bits(const DeepLocation &location, const DeepZoom &zoom, int height) {
    const double pixel_bits = deep_zoom_log2(zoom) + std::log2(static_cast<double>(height)) - 2.0;
    const double text_bits =
        std::max(last_digit_bits(location.re), last_digit_bits(location.im)) + 32.0;
    const double bits = std::max(std::max(0.0, pixel_bits) + 64.0, text_bits);
    return static_cast<int>(std::ceil(std::min(bits, 1.0e8)));
}

namespace {

// Below this a value is kept as an extended-exponent float.
constexpr double tiny_limit = 0x1p-1000;

FloatExp floatexp_of(const mpfr_t x) {
    if (mpfr_zero_p(x)) {
        return floatexp_from(0.0);
    }
    long exponent = 0;
    const double m = mpfr_get_d_2exp(&exponent, x, MPFR_RNDN);
    return floatexp_normal(m, exponent);
}

} // namespace

bool reference_orbit_compute(const DeepLocation &location, int precision_bits,
                             ReferenceOrbit *orbit, OrbitKeepGoing keep_going, void *context) {
    const uint32_t limit = location.iterations;
    try {
        orbit->re.clear();
        orbit->im.clear();
        orbit->excess.clear();
        orbit->re.reserve(static_cast<size_t>(limit) + 1);
        orbit->im.reserve(static_cast<size_t>(limit) + 1);
        orbit->excess.reserve(static_cast<size_t>(limit) + 1);
        orbit->modulus.clear();
        orbit->modulus.reserve(static_cast<size_t>(limit) + 1);
    } catch (const std::bad_alloc &) {
        return false;
    }
    orbit->tiny_index.clear();
    orbit->tiny_re.clear();
    orbit->tiny_im.clear();
    orbit->precision_bits = precision_bits;

    mpfr_t cr, ci, zr, zi, zr2, zi2, t;
    mpfr_inits2(precision_bits, cr, ci, zr, zi, zr2, zi2, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(cr, location.re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(ci, location.im.c_str(), 10, MPFR_RNDN);
    mpfr_set_zero(zr, 1);
    mpfr_set_zero(zi, 1);
    mpfr_set_zero(zr2, 1);
    mpfr_set_zero(zi2, 1);
    bool stopped = false;
    for (uint32_t n = 0;; ++n) {
        // A new view cancels a long orbit: a step costs microseconds at
        // thousands of bits, so the check comes every 4096 of them.
        if (keep_going != nullptr && (n & 4095u) == 4095u && !keep_going(context, n, limit)) {
            stopped = true;
            break;
        }
        const double dr = mpfr_get_d(zr, MPFR_RNDN);
        const double di = mpfr_get_d(zi, MPFR_RNDN);
        if (std::fabs(dr) < tiny_limit && std::fabs(di) < tiny_limit &&
            !(mpfr_zero_p(zr) && mpfr_zero_p(zi))) {
            orbit->tiny_index.push_back(n);
            orbit->tiny_re.push_back(floatexp_of(zr));
            orbit->tiny_im.push_back(floatexp_of(zi));
            orbit->re.push_back(0.0);
            orbit->im.push_back(0.0);
        } else {
            orbit->re.push_back(dr);
            orbit->im.push_back(di);
        }
        mpfr_add(t, zr2, zi2, MPFR_RNDN);
        mpfr_sub_ui(t, t, 4, MPFR_RNDN);
        orbit->excess.push_back(floatexp_of(t));
        orbit->modulus.push_back(std::sqrt(dr * dr + di * di) * (1.0 + 0x1p-50) + 0x1p-1000);
        if (n == limit || mpfr_sgn(t) > 0) {
            break;
        }
        mpfr_orbit_step(zr, zi, zr2, zi2, cr, ci, t);
    }
    mpfr_clears(cr, ci, zr, zi, zr2, zi2, t, static_cast<mpfr_ptr>(nullptr));
    return !stopped;
}

void reference_orbit_floatexp(const ReferenceOrbit &orbit, uint32_t n, FloatExp *re, FloatExp *im) {
    if (orbit.re[n] == 0.0 && orbit.im[n] == 0.0 && !orbit.tiny_index.empty()) {
        const auto at = std::lower_bound(orbit.tiny_index.begin(), orbit.tiny_index.end(), n);
        if (at != orbit.tiny_index.end() && *at == n) {
            const size_t i = static_cast<size_t>(at - orbit.tiny_index.begin());
            *re = orbit.tiny_re[i];
            *im = orbit.tiny_im[i];
            return;
        }
    }
    *re = floatexp_from(orbit.re[n]);
    *im = floatexp_from(orbit.im[n]);
}
