// The stretched copy behind BitBlt under a scaling map mode.
#include "winapi_internal.h"

void stretch_pixels(const COLORREF *source, int source_stride, int source_width, int source_height,
                    const PaintTarget *target, int dx, int dy, int dw, int dh) {
    if (target->pixels == NULL || dw <= 0 || dh <= 0) {
        return;
    }
    for (int y = dy < 0 ? 0 : dy; y < dy + dh && y < target->height; ++y) {
        const long long sy = static_cast<long long>(y - dy) * source_height / dh;
        uint32_t *out = target->pixels + static_cast<long long>(y) * target->pitch;
        for (int x = dx < 0 ? 0 : dx; x < dx + dw && x < target->width; ++x) {
            const long long sx = static_cast<long long>(x - dx) * source_width / dw;
            out[x] = target->map_color(source[sy * source_stride + sx], target->context);
        }
    }
}
