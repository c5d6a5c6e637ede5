// The escape-time kernels, written step by step, every rounding where it
// belongs: plane coordinates in single, the orbit in double, each square
// rounded to single before the difference, and no fused or wider steps.
#include "render/render.h"

static float plane_real(int column) {
    return static_cast<float>(column * step_x + static_cast<double>(view.left));
}

static float plane_imag(int row) {
    return static_cast<float>(row * step_y + static_cast<double>(view.bottom));
}

// The circle rule tests the squares of the previous pass, so it lags one
// point behind the orbit; the new imaginary part uses the old real part
// rounded to single.
static int circle_rule_count(double zr, double zi, float cr, float ci) {
    int n = 0;
    double sr = 0.0;
    double si = 0.0;
    while (n < 256 && sr + si < 4.0) {
        const float r1 = static_cast<float>(zr);
        sr = zr * zr;
        si = zi * zi;
        const double new_zr = (static_cast<double>(static_cast<float>(sr)) -
                               static_cast<double>(static_cast<float>(si))) +
                              static_cast<double>(cr);
        n = n + 1;
        const double new_zi = 2.0 * r1 * zi + static_cast<double>(ci);
        zr = new_zr;
        zi = new_zi;
    }
    return n;
}

// The real-part rule has no lag, and its new imaginary part uses the old
// real part unrounded.
static int real_part_rule_count(float cr, float ci) {
    int n = 0;
    double zr = 0.0;
    double zi = 0.0;
    while (n < 256 && zr < 2.0) {
        const double r0 = zr;
        const double new_zr = (static_cast<double>(static_cast<float>(zr * zr)) -
                               static_cast<double>(static_cast<float>(zi * zi))) +
                              static_cast<double>(cr);
        n = n + 1;
        const double new_zi = 2.0 * r0 * zi + static_cast<double>(ci);
        zr = new_zr;
        zi = new_zi;
    }
    return n;
}

int mandel_escape(int column, int row) {
    const float cr = plane_real(column);
    const float ci = plane_imag(row);
    if (circle_bailout != 0) {
        return circle_rule_count(0.0, 0.0, cr, ci);
    }
    return real_part_rule_count(cr, ci);
}

int julia_escape(int column, int row, float cr, float ci) {
    const double zr = plane_real(column);
    const double zi = plane_imag(row);
    return 8 * circle_rule_count(zr, zi, cr, ci);
}
