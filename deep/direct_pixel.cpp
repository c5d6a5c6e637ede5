// The direct iteration of one pixel: c from the centre's decimals and the
// pixel's offset, every step in MPFR.
#include "deep/direct_pixel.h"

#include "deep/deep_prepared.h"
#include "deep/mpfr_orbit.h"

#include <mpfr.h>

DeepPixel deep_direct_pixel(const DeepPrepared &prepared, int x, int y) {
    const DeepLocation &location = prepared.location;
    const int bits = prepared.orbit.precision_bits + 64;
    mpfr_t p, cr, ci, zr, zi, zr2, zi2, t;
    mpfr_inits2(bits, p, cr, ci, zr, zi, zr2, zi2, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_pixel_point(location, prepared.width, prepared.height, x, y, cr, ci, p, t);
    DeepPixel pixel{0, 0.0f, false};
    const uint32_t k = mpfr_escape_count(cr, ci, location.iterations, zr, zi, zr2, zi2, t);
    if (k != 0) {
        pixel.count = k;
        pixel.smooth = deep_smooth_value(k, mpfr_get_d(zr, MPFR_RNDN), mpfr_get_d(zi, MPFR_RNDN),
                                         mpfr_get_d(cr, MPFR_RNDN), mpfr_get_d(ci, MPFR_RNDN));
    }
    mpfr_clears(p, cr, ci, zr, zi, zr2, zi2, t, static_cast<mpfr_ptr>(nullptr));
    return pixel;
}
