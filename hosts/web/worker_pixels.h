// The pixels a page's worker hands to the canvas: RGBA, alpha 255.
#pragma once

#include <cstddef>
#include <vector>

inline void worker_rgba_of_rgb(const std::vector<unsigned char> &rgb, size_t pixels,
                               std::vector<unsigned char> *rgba) {
    rgba->resize(4 * pixels);
    for (size_t p = 0; p < pixels; ++p) {
        (*rgba)[4 * p] = rgb[3 * p];
        (*rgba)[4 * p + 1] = rgb[3 * p + 1];
        (*rgba)[4 * p + 2] = rgb[3 * p + 2];
        (*rgba)[4 * p + 3] = 255;
    }
}
