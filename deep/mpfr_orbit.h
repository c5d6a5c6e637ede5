// The iteration z -> z^2 + c in MPFR, shared by the reference orbit, the
// direct pixels and the tests that check the engine against a direct loop.
// Inline so that a test holding its own MPFR values can use it as it is.
#pragma once

#include "deep/deep_location.h"

#include <cstdint>
#include <mpfr.h>

// One step z -> z^2 + c, given zr2 = zr^2 and zi2 = zi^2; leaves the new
// squares there for the escape test and the next step. t is scratch.
inline void mpfr_orbit_step(mpfr_t zr, mpfr_t zi, mpfr_t zr2, mpfr_t zi2, const mpfr_t cr,
                            const mpfr_t ci, mpfr_t t) {
    mpfr_mul(t, zr, zi, MPFR_RNDN);
    mpfr_mul_2ui(t, t, 1, MPFR_RNDN);
    mpfr_add(zi, t, ci, MPFR_RNDN);
    mpfr_sub(t, zr2, zi2, MPFR_RNDN);
    mpfr_add(zr, t, cr, MPFR_RNDN);
    mpfr_sqr(zr2, zr, MPFR_RNDN);
    mpfr_sqr(zi2, zi, MPFR_RNDN);
}

// The point c of pixel (x, y) in a width x height picture of the location:
// the centre's decimals plus the pixel centre's offset, 4 / (zoom * height)
// a pixel. p and t are scratch.
inline void mpfr_pixel_point(const DeepLocation &location, int width, int height, int x, int y,
                             mpfr_t cr, mpfr_t ci, mpfr_t p, mpfr_t t) {
    mpfr_set_str(p, location.zoom.c_str(), 10, MPFR_RNDN);
    mpfr_mul_si(p, p, height, MPFR_RNDN);
    mpfr_si_div(p, 4, p, MPFR_RNDN);
    mpfr_set_str(cr, location.re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(ci, location.im.c_str(), 10, MPFR_RNDN);
    mpfr_mul_d(t, p, x + 0.5 - 0.5 * width, MPFR_RNDN);
    mpfr_add(cr, cr, t, MPFR_RNDN);
    mpfr_mul_d(t, p, y + 0.5 - 0.5 * height, MPFR_RNDN);
    mpfr_sub(ci, ci, t, MPFR_RNDN);
}

// Iterates from z = 0 until |z| passes 2 or the limit is reached: the count
// at which it escaped (z left there), or 0 for a point that never did.
inline uint32_t mpfr_escape_count(const mpfr_t cr, const mpfr_t ci, uint32_t iterations, mpfr_t zr,
                                  mpfr_t zi, mpfr_t zr2, mpfr_t zi2, mpfr_t t) {
    mpfr_set_zero(zr, 1);
    mpfr_set_zero(zi, 1);
    mpfr_set_zero(zr2, 1);
    mpfr_set_zero(zi2, 1);
    for (uint32_t k = 1; k <= iterations; ++k) {
        mpfr_orbit_step(zr, zi, zr2, zi2, cr, ci, t);
        mpfr_add(t, zr2, zi2, MPFR_RNDN);
        if (mpfr_cmp_ui(t, 4) > 0) {
            return k;
        }
    }
    return 0;
}
