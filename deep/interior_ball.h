// Interior detection by a ball that the orbit carries along: at a close
// approach to 0 (the orbit's smallest |z| so far) a ball B(w0, rho) around
// z, rho = |w0| / 4, is followed step by step by a rigorous bound on its image,
// radius r -> 2|z| r + r^2 plus the step's rounding (and, for an
// approximation run the whole ball fits, |A| r plus the run's error bound;
// a run it does not fit drops it). When the orbit later
// comes back with the whole image ball inside B(w0, rho / 2), f^p maps the
// ball into itself: the orbit is bounded for ever and the pixel is inside.
// Nothing here changes the orbit or its count; it only ends a pixel that
// is proven never to escape.
#pragma once

#include "deep/deep_number.h"

#include <cmath>

template <class T> struct InteriorBall {
    bool active = false;
    double w0r = 0.0, w0i = 0.0; // the ball's centre
    double w0_error = 0.0;       // how far the computed centre may be off
    double rho = 0.0;
    double best = HUGE_VAL; // |z|^2 of the closest approach so far
    double z_abs = 0.0;     // |z| of the current iterate
    T r = deep_from_double<T>(0.0);

    // The ball has grown useless or left the approximation's reach: the
    // next approach about as close starts another.
    void lose() {
        active = false;
        best *= 4.0;
    }

    // Rounding of one value z = Z + dz in double.
    static double value_error(double zr, double zi, double dr, double di) {
        return 0x1p-51 * (std::fabs(zr - dr) + std::fabs(zi - di) + std::fabs(dr) + std::fabs(di));
    }

    // Told each new iterate z = Z + dz (d: dz as doubles) and the bound on
    // the orbit's error so far; true when the pixel is proven inside.
    bool proves_inside(double zr, double zi, double z2, double dr, double di, double orbit_error) {
        if (!active && !(z2 < best)) {
            return false; // the common case, kept cheap
        }
        z_abs = std::sqrt(z2);
        const double error = value_error(zr, zi, dr, di) + orbit_error;
        if (active) {
            const double dx = zr - w0r;
            const double dy = zi - w0i;
            const double spread = deep_to_double(r);
            const double room = 0.5 * rho - w0_error - error - spread;
            if (room > 0.0 && dx * dx + dy * dy < room * room) {
                return true;
            }
            if (!(spread <= 4.0 * rho)) {
                lose();
            }
        }
        if (z2 < best && z2 > 0.0 && error < 0x1p-10 * z_abs) {
            best = z2;
            active = true;
            w0r = zr;
            w0i = zi;
            w0_error = error;
            rho = z_abs / 4.0;
            r = deep_from_double<T>(rho);
        }
        return false;
    }

    // One perturbation step from the current iterate; dz_abs bounds |dz|
    // before it.
    void step(T dz_abs, T dc_abs) {
        if (!active) {
            return;
        }
        const T rounding = (dz_abs * (2.0 * z_abs) + dz_abs * dz_abs + dc_abs) * 0x1p-48;
        r = r * (2.0 * z_abs) + r * r + rounding;
    }

    // The ball around dz (|dz| = dz_abs) lies inside a run's radius.
    bool fits(T dz_abs, T radius2) const {
        const T reach = dz_abs + r;
        return deep_less(reach * reach, radius2);
    }

    // An approximation run of `run_length` steps with coefficients of moduli
    // a_abs and b_abs that the ball fits; dz_abs is |dz| before it.
    void run(T a_abs, T b_abs, unsigned run_length, T dz_abs, T dc_abs, double epsilon) {
        const T error =
            (a_abs * (dz_abs + r) + b_abs * dc_abs) * (2.0 * run_length * epsilon + 0x1p-48);
        r = a_abs * r + error;
    }
};
