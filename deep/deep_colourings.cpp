// Two colourings of deep pictures: a cycling rainbow (the default) and a
// grey ramp, both cycling with the square root of the smooth value, so that
// a picture whose counts span 30,000 .. 33,000 shows its bands as well as
// one of 30 .. 300 does. Pixels that never escaped are black. The cosine is
// the engine's own (deep/portable_math.h): the same colour from every build.
#include "deep/deep_band_renderer.h"
#include "deep/portable_math.h"

#include <cmath>
#include <cstring>

namespace {

unsigned char channel(double x) {
    const double v = 255.0 * x + 0.5;
    return static_cast<unsigned char>(v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v);
}

// Cycles of the colour: one per unit of the smooth value's square root.
double phase(float smooth) {
    return std::sqrt(std::fabs(static_cast<double>(smooth)));
}

void rainbow(const void *, const EscapeValues *values, unsigned char *rgb) {
    for (size_t i = 0; i < values->pixels; ++i) {
        unsigned char *px = rgb + 3 * i;
        if (values->counts[i] == 0) {
            px[0] = px[1] = px[2] = 0;
            continue;
        }
        const double t = 6.283185307179586 * phase(values->smooth[i]);
        px[0] = channel(0.5 + 0.5 * deep_cos(t));
        px[1] = channel(0.5 + 0.5 * deep_cos(t + 2.0943951023931953));
        px[2] = channel(0.5 + 0.5 * deep_cos(t + 4.1887902047863905));
    }
}

void grey(const void *, const EscapeValues *values, unsigned char *rgb) {
    for (size_t i = 0; i < values->pixels; ++i) {
        const double f = phase(values->smooth[i]);
        const unsigned char g =
            values->counts[i] == 0 ? 0 : channel(0.15 + 0.85 * (f - std::floor(f)));
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = g;
    }
}

} // namespace

bool deep_colouring_named(const char *name, Colouring *colouring) {
    if (std::strcmp(name, "rainbow") == 0) {
        *colouring = {rainbow, nullptr};
        return true;
    }
    if (std::strcmp(name, "grey") == 0 || std::strcmp(name, "gray") == 0) {
        *colouring = {grey, nullptr};
        return true;
    }
    return false;
}
