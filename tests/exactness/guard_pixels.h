// Pixels that each need one guard of the engine (a condition of the cycle
// checks, a rounding, a sweep): without it the engine would give them another
// value (scripts/mutants.sh breaks each guard in turn and expects these to
// fail).
#pragma once

#include "render/escape_lanes.h"

struct GuardPixel {
    const char *needs;
    int kind;
    float x, y;   // the pixel's plane point: c, or z0 for the Julia set
    float cr, ci; // the Julia parameter
    int literal;  // the literal kernel's escape value
};

inline const GuardPixel guard_pixels[] = {
    // Not a cycle check: a boundary orbit whose count changes (157 to 156)
    // when 2 r1 zi + ci is fused into one rounding.
    {"2 r1 zi and + ci rounded apart", escape_mandel_circle, 0x1.2b8ecap-2f, 0x1.f34778p-7f, 0, 0,
     157},
    // On the real axis zi stays 0, so every imaginary part matches Brent's
    // saved state; the orbit creeps past 1/4 and escapes late.
    {"the real parts compared with Brent's saved state", escape_mandel_circle, 0.252f, 0.0f, 0, 0,
     69},
    {"the real parts compared with Brent's saved state (real-part rule)", escape_mandel_real_part,
     0.252f, 0.0f, 0, 0, 68},
    // Not a cycle check either: under the real-part rule zi may grow without
    // bound while zr stays below 2; here the squares pass the singles' range
    // and convert to infinity, which rounding by other means than the
    // conversions would not do (the orbit would run on 3 passes).
    {"the squares converted to single past its range (real-part rule)", escape_mandel_real_part,
     -2.0f, -0x1.4cccccp-1f, 0, 0, 9},
    // zr sits exactly on a fixed point of the rounded real map (repelling:
    // 2 x = 3.65) while a tiny zi grows, until zi moves it and the orbit
    // escapes: the real part repeats, the imaginary part does not, at two
    // passes, at the previous check and in the rule for decaying zi.
    {"the imaginary parts compared two passes back, at the previous check, and zi no larger",
     escape_julia, 0x1.d2a7fcp+0f, 0x1.4484cp-100f, -0x1.800004p+0f, 0.0f, 8 * 55},
    // A tiny zi shrinks while zr creeps through the bottleneck past 1/4:
    // negligible and shrinking, but the real part never repeats.
    {"the real part back where it was in the rule for decaying zi", escape_julia, 0.0f, 1e-10f,
     0.26f, 0.0f, 8 * 31},
    // Past 1/4 (0.2528) zr turns at its lowest point in the bottleneck: the
    // real parts a pass either side of the turn are equal and zi shrinks
    // (4 r1 r1 = 0.82), but zi^2 is 2^-5.2 of zr^2 and the orbit escapes at
    // 248. Either negligibility condition alone would do; neither, no.
    {"zi negligible in one of the last two passes in the rule for decaying zi", escape_julia,
     -0x1.05c61cp-1f, -0x1.5adc5p-4f, 0x1.02d468p-2f, 0.0f, 8 * 248},
    // A cycle of the rounded real map of period 18 through the pixel, whose
    // last point lies outside the circle (a parameter beyond -2 maps it back
    // inside): at the first check the state equals the start, but the
    // squares of that last point have not been tested yet.
    {"the pending sum below 4", escape_julia, 0x1.faf7b4p+0f, 0.0f, -0x1.030d96p+1f, 0.0f, 8 * 18},
    // zr sits on the fixed point -1 of z^2 - 2 while zi, just below the
    // repelling fixed point ci / 3 of its own map, shrinks over the last two
    // passes before the check; it then grows until the orbit leaves and
    // escapes. A parameter off the real axis has no rule for decaying zi.
    {"the rule for decaying zi kept to the real axis", escape_julia, -1.0f, 0x1.555554p-42f, -2.0f,
     0x1p-40f, 8 * 68},
    // A frame that rounds by splitting runs in two sweeps; these pixels lie
    // near the imaginary axis, off the real one, and must fall in one of them.
    {"a Mandelbrot pixel near the imaginary axis in one sweep", escape_mandel_circle, 0x1p-10f,
     0.65f, 0, 0, 24},
    {"a Julia start on the imaginary axis in one sweep", escape_julia, 0.0f, 0.5f, -0.75f, 0.1f,
     8 * 68},
};
