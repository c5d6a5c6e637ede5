// Whether an error bound leaves a count within 2 of the true one. The
// computed orbit escapes at n; the true one escapes no earlier than n - 2
// when every iterate up to n - 3 stays inside radius 2 by more than its
// bound, and no later than n + 2 when one of z_n .. z_{n+2} lies outside it
// by more than its bound. A pixel whose bound is large but whose orbit keeps
// clear of radius 2 by as much needs no direct iteration.
#pragma once

#include <cmath>
#include <cstdint>

struct CountMargin {
    // The largest |z_k| + bound of the iterates already three or more
    // iterates old, and the last three (an iterate may end a run of many
    // steps, so their own k decides whether they are older than n - 3).
    double reach = 0.0;
    double recent[3] = {0.0, 0.0, 0.0};
    uint32_t recent_k[3] = {0, 0, 0};

    // Iterate k with |z_k| <= z_abs and its bound.
    void add(uint32_t k, double z_abs, double bound) {
        reach = std::fmax(reach, recent[2]);
        recent[2] = recent[1];
        recent_k[2] = recent_k[1];
        recent[1] = recent[0];
        recent_k[1] = recent_k[0];
        recent[0] = z_abs + bound;
        recent_k[0] = k;
    }

    // Every iterate up to n - 3 is inside radius 2 beyond doubt (for a pixel
    // that never escapes, n = the limit + 3).
    bool inside_until(uint32_t n) const {
        bool inside = !(reach > 2.0);
        for (int i = 0; i < 3; ++i) {
            if (recent_k[i] + 3 <= n && recent[i] > 2.0) {
                inside = false;
            }
        }
        return inside;
    }
};

// z_n = (zr, zi) outside radius 2, with `bound` on its error: true when one
// of it and the next two iterates (from c as doubles, each adding its
// rounding to the bound) is outside by more than its bound.
inline bool count_margin_escape_certain(double zr, double zi, double cr, double ci, double bound) {
    for (int step = 0; step < 3; ++step) {
        const double z_abs = std::sqrt(zr * zr + zi * zi);
        if (z_abs * (1.0 - 0x1p-50) - bound > 2.0) {
            return true;
        }
        // The step's own rounding, and c's as doubles (a few units of 2^-53).
        const double up = z_abs * (1.0 + 0x1p-50);
        bound = bound * (2.0 * up + bound) + 0x1p-50 * (up * up + 8.0);
        const double t = zr * zr - zi * zi + cr;
        zi = 2.0 * zr * zi + ci;
        zr = t;
        if (!std::isfinite(bound) || !std::isfinite(zr) || !std::isfinite(zi)) {
            return false;
        }
    }
    return false;
}
