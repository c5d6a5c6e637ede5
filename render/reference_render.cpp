#include "render/reference_render.h"
#include "render/render.h"

void render_mandel_literal() {
    apply_render_requests();
    int16_t *count = mandel_counts.values;
    int16_t *rgb = mandel_rgb.channels;
    for (int row = frame_height - 1; row >= 0; --row) {
        for (int column = 0; column < frame_width; ++column) {
            const int e = mandel_escape(column, row);
            *count++ = static_cast<int16_t>(e);
            scheme_color(palette_index, e, rgb);
            rgb += 3;
        }
    }
    if (show_markers != 0) {
        draw_markers();
    }
}

void render_julia_literal() {
    apply_render_requests();
    const float cr = static_cast<float>(
        (static_cast<double>(view.right) + static_cast<double>(view.left)) * 0.5);
    const float ci = static_cast<float>(
        (static_cast<double>(view.top) + static_cast<double>(view.bottom)) * 0.5);
    int16_t *count = julia_counts.values;
    int16_t *rgb = julia_rgb.channels;
    for (int row = frame_height - 1; row >= 0; --row) {
        for (int column = 0; column < frame_width; ++column) {
            const int e = julia_escape(column, row, cr, ci);
            *count++ = static_cast<int16_t>(e);
            scheme_color(palette_index, e, rgb);
            rgb += 3;
        }
    }
}
