// One pixel by perturbation: z_k = Z_m + dz, with m the reference index,
// which rebasing sets back to 0 whenever the pixel's orbit comes closer to 0
// than to the reference (|Z_m + dz| < |dz|) or the reference ends; then
// dz = Z_m + dz and the reference starts again. The count is the first k
// with |z_k|^2 > 4; the approximation tables skip runs of iterations only
// where that cannot happen inside the run.
#pragma once

#include "deep/bla_table.h"
#include "deep/count_margin.h"
#include "deep/deep_number.h"
#include "deep/interior_ball.h"
#include "deep/portable_math.h"
#include "deep/reference_orbit.h"

#include <cmath>
#include <cstdint>

struct DeepPixel {
    uint32_t count; // 0: did not escape within the limit
    float smooth;   // a continuous value near the count, 0 inside
    // The count may be wrong (the error screen or bound says so, or the
    // pixel lost itself at a rebase): the pixel is to be checked by the
    // bound or iterated directly instead.
    bool uncertain;
};

// The error bound on z beyond which a count is not trusted.
constexpr double deep_uncertain_error = 0x1p-4;

template <class T> struct DeepPixelInputs {
    const ReferenceOrbit *orbit;
    const BlaTable<T> *table; // null: no tables
    uint32_t limit;
    bool interior; // end pixels proven inside early
    T dc_abs;      // |dc| of the pixel, for the interior ball's rounding
    // The screen (DeepCheck::screen) counts the squared error in units of
    // p 2^-52 (so that it stays in a double's range at every depth):
    // screen_scale = 2^52 / p, screen_step = |dc|^2 2^-102 screen_scale.
    double screen_scale;
    double screen_step;
    // The bound must stay below deep_uncertain_error (--verify); else it
    // only has to keep the count within 2 of the true one (CountMargin).
    bool strict;
    double c_re; // the pixel's c as doubles, for the steps after the escape
    double c_im;
};

// The smooth value: a few more iterations in double to a radius of 2^16,
// then the fraction the radius was passed by (continuous in c).
inline float deep_smooth_value(uint32_t k, double zr, double zi, double cr, double ci) {
    const double radius2 = 0x1p32;
    double n = static_cast<double>(k);
    for (int extra = 0; extra < 64 && zr * zr + zi * zi <= radius2; ++extra) {
        const double t = zr * zr - zi * zi + cr;
        zi = 2.0 * zr * zi + ci;
        zr = t;
        n += 1.0;
    }
    const double modulus2 = zr * zr + zi * zi;
    if (!(modulus2 > radius2) || !std::isfinite(modulus2)) {
        return static_cast<float>(n);
    }
    // log2(ln|z| / ln R) lies in (0, 1] for R < |z| <= R^2; the engine's own
    // logarithms, so that every C library gives the same value.
    const double fraction = deep_log2(0.5 * deep_log(modulus2) / (0.5 * deep_log(radius2)));
    return static_cast<float>(n + 1.0 - fraction);
}

template <class T> inline void deep_orbit_at(const ReferenceOrbit &orbit, uint32_t m, T *re, T *im);
template <>
inline void deep_orbit_at<double>(const ReferenceOrbit &orbit, uint32_t m, double *re, double *im) {
    *re = orbit.re[m];
    *im = orbit.im[m];
}
template <>
inline void deep_orbit_at<FloatExp>(const ReferenceOrbit &orbit, uint32_t m, FloatExp *re,
                                    FloatExp *im) {
    reference_orbit_floatexp(orbit, m, re, im);
}

// |Z + dz|^2 > 4 decided without rounding Z + dz: far from 4 by z2 itself,
// near it as (|Z|^2 - 4) + 2 Re(conj(Z) dz) + |dz|^2, the first term exact
// from the orbit and the rest of the pixel's own size.
template <class T>
bool escapes_near_radius_2(const ReferenceOrbit &orbit, uint32_t m, T dzr, T dzi, double z2) {
    if (z2 > 4.0 + 0x1p-30) {
        return true;
    }
    T zr;
    T zi;
    deep_orbit_at<T>(orbit, m, &zr, &zi);
    const T excess = deep_from_floatexp<T>(orbit.excess[m]) + (zr * dzr + zi * dzi) * 2.0 +
                     (dzr * dzr + dzi * dzi);
    return deep_positive(excess);
}

// How a pixel checks its count. bound: the orbit's error bound is kept and
// a pixel whose bound grows past deep_uncertain_error comes out uncertain.
// screen: a cheap sum that follows the part of the squared error grown
// from the rounding of dc and of the runs, without the bound's square
// root; a pixel comes out uncertain when it passes the screen's limit, and
// is then to be checked by the bound. A few pixels in a thousand at most
// pass it, so the bound costs the picture little.
enum class DeepCheck { none, screen, bound };

// Where a pixel's loop stands at the top of a pass: its delta, the
// reference index, the count so far, the interior ball and the screen.
template <class T> struct DeepPixelState {
    T dzr = deep_from_double<T>(0.0);
    T dzi = deep_from_double<T>(0.0);
    uint32_t m = 0;
    uint32_t k = 0;
    InteriorBall<T> ball;
    double screen = 0.0;
    double z2_before = 0.0;
};

// The loop from `start`: the lanes hand pixels over this way. A pixel that
// keeps the bound starts at the beginning, the only place its bound is
// known.
template <class T, DeepCheck check = DeepCheck::none>
DeepPixel deep_pixel_from(const DeepPixelInputs<T> &in, T dcr, T dci,
                          const DeepPixelState<T> &start) {
    constexpr bool careful = check == DeepCheck::bound;
    constexpr bool screened = check == DeepCheck::screen;
    const ReferenceOrbit &orbit = *in.orbit;
    const double *zr_of = orbit.re.data();
    const double *zi_of = orbit.im.data();
    const uint32_t last = orbit.length() - 1;
    const int levels = in.table != nullptr ? static_cast<int>(in.table->levels.size()) : 0;
    T dzr = start.dzr;
    T dzi = start.dzi;
    uint32_t m = start.m;
    uint32_t k = start.k;
    // The ball is followed only in the second half of the limit: pixels
    // that escape before it (most, where the limit is set with room to
    // spare) pay nothing for it.
    InteriorBall<T> ball = start.ball;
    // A bound on how far the computed z may be from the true one: each step
    // multiplies it by 2|z| and adds its rounding; a run by |A|, adding its
    // approximation's bound. Rebasing keeps z, so it keeps the bound.
    T error = deep_from_double<T>(0.0);
    // |z| of the current iterate from its z2, rounded up by what z2 may have
    // lost (the sum Z + dz and the squares). A bound such as |Z| + |re dz| +
    // |im dz| instead is up to sqrt 2 too large a step, which compounds over
    // thousands of steps and marks half a picture uncertain.
    double z_abs = 0.0;
    // The screen's sum and the iterate's z2 that the next step grows it by.
    double screen = start.screen;
    double z2_before = start.z2_before;
    CountMargin margin;
    bool lost = false;
    // The pixel's verdict as it ends, escaped at k with z or not. The
    // bound (from k terms) is within sqrt(k) of the screen's root sum.
    const auto doubtful = [&](bool escaped, double zr, double zi) {
        if (screened) {
            return !(screen * k < 0x1p-18 * in.screen_scale);
        }
        if (!careful) {
            return false;
        }
        if (lost) {
            return true;
        }
        const double bound = deep_to_double(error);
        if (in.strict) {
            return !(bound < deep_uncertain_error);
        }
        return escaped ? !(margin.inside_until(k) &&
                           count_margin_escape_certain(zr, zi, in.c_re, in.c_im, bound))
                       : !margin.inside_until(in.limit + 3);
    };
    const uint32_t interior_from = in.interior ? in.limit / 2 : UINT32_MAX;
    while (k < in.limit) {
        bool skipped = false;
        if (levels > 1 && m >= 1) {
            const uint32_t offset = m - 1;
            int j = offset == 0 ? levels - 1 : __builtin_ctz(offset);
            if (j > levels - 1) {
                j = levels - 1;
            }
            const T d2 = dzr * dzr + dzi * dzi;
            // The interior ball follows a run only where it fits the run's
            // radius whole; else it is dropped (the pixel's own path never
            // depends on it).
            const bool following = ball.active;
            const T dz_abs = following ? deep_sqrt(d2) : d2;
            for (; j >= 1; --j) {
                const uint32_t run = uint32_t{1} << j;
                const auto &level = in.table->levels[j];
                const uint32_t index = offset >> j;
                if (index >= level.size() || run > in.limit - k) {
                    continue;
                }
                const BlaStep<T> &s = level[index];
                if (!deep_less(d2, s.r2)) {
                    continue;
                }
                if (following) {
                    if (ball.fits(dz_abs, s.r2)) {
                        ball.run(s.a_abs, s.b_abs, run, dz_abs, in.dc_abs, bla_epsilon);
                    } else {
                        ball.lose();
                    }
                }
                if (screened) {
                    const double a2 = deep_to_double(s.a_abs) * deep_to_double(s.a_abs);
                    const double b2 = deep_to_double(s.b_abs) * deep_to_double(s.b_abs);
                    screen = a2 * screen + b2 * in.screen_step;
                }
                if (careful) {
                    error = s.a_abs * error +
                            (s.a_abs * deep_modulus_bound(dzr, dzi) + s.b_abs * in.dc_abs) *
                                (2.0 * run * bla_epsilon + 0x1p-50);
                }
                const T nr = s.ar * dzr - s.ai * dzi + (s.br * dcr - s.bi * dci);
                const T ni = s.ar * dzi + s.ai * dzr + (s.br * dci + s.bi * dcr);
                dzr = nr;
                dzi = ni;
                m += run;
                k += run;
                skipped = true;
                break;
            }
        }
        if (!skipped) {
            T zr;
            T zi;
            deep_orbit_at<T>(orbit, m, &zr, &zi);
            const T dz_bound = deep_modulus_bound(dzr, dzi);
            if (ball.active) {
                ball.step(dz_bound, in.dc_abs);
            }
            if (screened) {
                screen = screen * z2_before * 4.0 + in.screen_step;
            }
            if (careful) {
                // The rounding is of the step's terms, 2 Z dz, dz^2 and dc.
                const T z_bound = dz_bound + deep_from_double<T>(orbit.modulus[m]);
                error = error * (2.0 * z_abs) + error * error +
                        (dz_bound * z_bound * 2.0 + dz_bound * dz_bound + in.dc_abs) * 0x1p-51;
            }
            // dz' = 2 Z dz + dz^2 + dc
            const T nr = (zr * dzr - zi * dzi) * 2.0 + (dzr * dzr - dzi * dzi) + dcr;
            const T ni = (zr * dzi + zi * dzr) * 2.0 + (dzr * dzi) * 2.0 + dci;
            dzr = nr;
            dzi = ni;
            ++m;
            ++k;
        }
        const double dr = deep_to_double(dzr);
        const double di = deep_to_double(dzi);
        const double zr = zr_of[m] + dr;
        const double zi = zi_of[m] + di;
        const double z2 = zr * zr + zi * zi;
        if (careful) {
            z_abs = std::sqrt(z2) * (1.0 + 0x1p-50) + orbit.modulus[m] * 0x1p-50;
            // A bound past the whole disc of radius 2 settles nothing more:
            // it is kept there (an extended-exponent bound squared every step
            // would run its exponent out of range) and the pixel doubted.
            if (!deep_less(error, deep_from_double<T>(4.0))) {
                error = deep_from_double<T>(4.0);
                lost = true;
            }
            margin.add(k, z_abs, deep_to_double(error));
        }
        if (screened) {
            z2_before = z2;
        }
        if (z2 > 4.0 - 0x1p-30 && escapes_near_radius_2(orbit, m, dzr, dzi, z2)) {
            return {k, deep_smooth_value(k, zr, zi, in.c_re, in.c_im), doubtful(true, zr, zi)};
        }
        if (k >= interior_from && ball.proves_inside(zr, zi, z2, dr, di, deep_to_double(error))) {
            return {0, 0.0f, false};
        }
        if (z2 < dr * dr + di * di || m == last) {
            // A reference that ends (escapes) with the pixel's own part
            // below 2^-40 of z (beside the tip -2, whose reference may
            // escape at the first step by 1e-400 while the pixel stays in
            // for hundreds) would leave dz = z rounded: the pixel would go
            // on as another point's orbit. Only a direct iteration can
            // give its count.
            if (m == last && !(dr * dr + di * di >= 0x1p-80 * z2)) {
                return {0, 0.0f, true};
            }
            if (careful) {
                error = error + deep_from_double<T>(z_abs * 0x1p-52); // dz = z rounded
            }
            dzr = deep_from_double<T>(zr);
            dzi = deep_from_double<T>(zi);
            m = 0;
        }
    }
    return {0, 0.0f, doubtful(false, 0.0, 0.0)};
}

template <class T, DeepCheck check = DeepCheck::none>
DeepPixel deep_pixel(const DeepPixelInputs<T> &in, T dcr, T dci) {
    return deep_pixel_from<T, check>(in, dcr, dci, DeepPixelState<T>());
}
