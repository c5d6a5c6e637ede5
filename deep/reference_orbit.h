// The reference orbit: Z_0 = 0, Z_{n+1} = Z_n^2 + C at the location's centre,
// computed once in MPFR and kept in doubles, which every band and thread
// then reads. Values too small for a double (|Z| < 2^-1000, near a nucleus
// of a deep minibrot) are kept beside them as extended-exponent floats.
#pragma once

#include "deep/deep_location.h"
#include "deep/floatexp.h"

#include <cstdint>
#include <vector>

struct ReferenceOrbit {
    // Z_0 .. Z_{length - 1}: up to the iteration limit, or up to the first
    // value outside radius 2 when the centre escapes.
    std::vector<double> re;
    std::vector<double> im;
    // |Z_n|^2 - 4, rounded once from MPFR: the escape test near radius 2
    // adds the pixel's part to it, where |Z + dz|^2 in double would round
    // (the tip -2 sits on |Z| = 2 for ever). Extended-exponent floats, since
    // beside the tip beyond 1e308 it is as small as the pixels' deltas and a
    // double would flush it to 0, leaving the sign to 2 Re(conj(Z) dz).
    std::vector<FloatExp> excess;
    // |Z_n| (rounded up a little), for the pixels' error bounds.
    std::vector<double> modulus;
    // The values stored as 0 in re and im above, ascending by index.
    std::vector<uint32_t> tiny_index;
    std::vector<FloatExp> tiny_re;
    std::vector<FloatExp> tiny_im;
    int precision_bits = 0;

    uint32_t length() const {
        return static_cast<uint32_t>(re.size());
    }
};

// The bits the orbit is computed with for a picture `height` pixels tall:
// the bits of one pixel's size relative to the plane's unit, plus a margin
// of 64 for the rounding of the orbit's iterations; and at least the bits
// of the centre's last digits plus 32, so that the reference is the centre
// as written (a centre given to 160 digits on a minibrot 1e-157 wide is
// inside it, and its orbit rounded to a zoom of 1e100 escapes).
int reference_precision_bits(const DeepLocation &location, const DeepZoom &zoom, int height);

// Told every few thousand iterations how far the orbit has come (of the
// location's limit); returns 0 to stop.
typedef int (*OrbitKeepGoing)(void *context, uint32_t iterations_done, uint32_t limit);

// Computes the orbit of the location's centre. False when memory is short,
// or when keep_going (may be null) said stop.
bool reference_orbit_compute(const DeepLocation &location, int precision_bits,
                             ReferenceOrbit *orbit, OrbitKeepGoing keep_going = nullptr,
                             void *context = nullptr);

// Z_n as extended-exponent floats, exact for tiny values too.
void reference_orbit_floatexp(const ReferenceOrbit &orbit, uint32_t n, FloatExp *re, FloatExp *im);
