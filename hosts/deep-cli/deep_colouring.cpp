// Two colourings: a cycling rainbow (the default) and a grey ramp, both
// over the logarithm of the smooth value, so that deep pictures with counts
// in the tens of thousands keep their bands.
#include "hosts/deep-cli/deep_colouring.h"

#include <cmath>
#include <cstring>

namespace {

unsigned char channel(double x) {
    const double v = 255.0 * x + 0.5;
    return static_cast<unsigned char>(v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v);
}

// The colour's phase: about 20 bands for every tenfold of the count.
double phase(float smooth) {
    return 20.0 * std::log10(1.0 + std::fabs(smooth));
}

void rainbow(const uint32_t *counts, const float *smooth, int pixels, unsigned char *rgb) {
    for (int i = 0; i < pixels; ++i) {
        unsigned char *px = rgb + 3 * i;
        if (counts[i] == 0) {
            px[0] = px[1] = px[2] = 0;
            continue;
        }
        const double t = 6.283185307179586 * phase(smooth[i]) / 8.0;
        px[0] = channel(0.5 + 0.5 * std::cos(t));
        px[1] = channel(0.5 + 0.5 * std::cos(t + 2.0943951023931953));
        px[2] = channel(0.5 + 0.5 * std::cos(t + 4.1887902047863905));
    }
}

void grey(const uint32_t *counts, const float *smooth, int pixels, unsigned char *rgb) {
    for (int i = 0; i < pixels; ++i) {
        const double f = phase(smooth[i]) / 2.0;
        const unsigned char g = counts[i] == 0 ? 0 : channel(0.15 + 0.85 * (f - std::floor(f)));
        rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = g;
    }
}

} // namespace

const char deep_colouring_names[] = "rainbow, grey";

DeepColouring deep_colouring_named(const char *name) {
    if (std::strcmp(name, "rainbow") == 0) {
        return rainbow;
    }
    if (std::strcmp(name, "grey") == 0 || std::strcmp(name, "gray") == 0) {
        return grey;
    }
    return nullptr;
}
