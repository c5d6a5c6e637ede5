// The direct iteration of one pixel: c from the centre's decimals and the
// pixel's offset, every step in MPFR.
#include "deep/direct_pixel.h"

#include "deep/deep_prepared.h"

#include <mpfr.h>

DeepPixel deep_direct_pixel(const DeepPrepared &prepared, int x, int y) {
    const DeepLocation &location = prepared.location;
    const int bits = prepared.orbit.precision_bits + 64;
    mpfr_t p, cr, ci, zr, zi, zr2, zi2, t;
    mpfr_inits2(bits, p, cr, ci, zr, zi, zr2, zi2, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(p, location.zoom.c_str(), 10, MPFR_RNDN);
    mpfr_mul_si(p, p, prepared.height, MPFR_RNDN);
    mpfr_si_div(p, 4, p, MPFR_RNDN);
    mpfr_set_str(cr, location.re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(ci, location.im.c_str(), 10, MPFR_RNDN);
    mpfr_mul_d(t, p, x + 0.5 - 0.5 * prepared.width, MPFR_RNDN);
    mpfr_add(cr, cr, t, MPFR_RNDN);
    mpfr_mul_d(t, p, y + 0.5 - 0.5 * prepared.height, MPFR_RNDN);
    mpfr_sub(ci, ci, t, MPFR_RNDN);
    mpfr_set_zero(zr, 1);
    mpfr_set_zero(zi, 1);
    DeepPixel pixel{0, 0.0f, false};
    for (uint32_t k = 1; k <= location.iterations; ++k) {
        mpfr_sqr(zr2, zr, MPFR_RNDN);
        mpfr_sqr(zi2, zi, MPFR_RNDN);
        mpfr_mul(t, zr, zi, MPFR_RNDN);
        mpfr_mul_2ui(t, t, 1, MPFR_RNDN);
        mpfr_add(zi, t, ci, MPFR_RNDN);
        mpfr_sub(t, zr2, zi2, MPFR_RNDN);
        mpfr_add(zr, t, cr, MPFR_RNDN);
        mpfr_sqr(zr2, zr, MPFR_RNDN);
        mpfr_sqr(zi2, zi, MPFR_RNDN);
        mpfr_add(t, zr2, zi2, MPFR_RNDN);
        if (mpfr_cmp_ui(t, 4) > 0) {
            pixel.count = k;
            pixel.smooth =
                deep_smooth_value(k, mpfr_get_d(zr, MPFR_RNDN), mpfr_get_d(zi, MPFR_RNDN),
                                  mpfr_get_d(cr, MPFR_RNDN), mpfr_get_d(ci, MPFR_RNDN));
            break;
        }
    }
    mpfr_clears(p, cr, ci, zr, zi, zr2, zi2, t, static_cast<mpfr_ptr>(nullptr));
    return pixel;
}
