// The Mandelbrot and Julia frame renderers. Each first applies the pending
// requests, then fills its count and color frames: storage row s holds kernel
// row frame_height - 1 - s. The pixels go through the vectorised engine and
// the colors through the scheme tables; the frames come out exactly as the
// literal kernels and scheme_color make them (reference_render.cpp).
#include "render/escape_lanes.h"
#include "render/render.h"

void apply_render_requests() {
    if (palette_request != 0) {
        palette_request = 0;
        palette_index = palette_index + 1;
        if (palette_index >= palette_count) {
            palette_index = 0;
        }
    }
    if (bailout_request != 0) {
        bailout_request = 0;
        circle_bailout = circle_bailout == 0 ? 1 : 0;
    }
    if (markers_request != 0) {
        markers_request = 0;
        show_markers = show_markers == 0 ? 1 : 0;
    }
}

// The frame's pixel mapping and destination for the engine, which computes
// exactly what mandel_escape or julia_escape returns for every pixel.
static EscapeJob frame_job(int kind, int16_t *counts, int16_t *rgb) {
    EscapeJob job;
    job.kind = kind;
    job.width = frame_width;
    job.height = frame_height;
    job.top_row = frame_height - 1;
    job.step_x = step_x;
    job.step_y = step_y;
    job.left = view.left;
    job.bottom = view.bottom;
    job.cr = 0.0f;
    job.ci = 0.0f;
    job.counts = counts;
    job.rgb = rgb;
    job.color_table = color_table(palette_index, kind == escape_julia);
    return job;
}

void render_mandel() {
    apply_render_requests();
    const int kind = circle_bailout != 0 ? escape_mandel_circle : escape_mandel_real_part;
    const EscapeJob job = frame_job(kind, mandel_counts.values, mandel_rgb.channels);
    escape_frame(&job);
    if (show_markers != 0) {
        draw_markers();
    }
}

void render_julia() {
    apply_render_requests();
    EscapeJob job = frame_job(escape_julia, julia_counts.values, julia_rgb.channels);
    job.cr = static_cast<float>((static_cast<double>(view.right) + static_cast<double>(view.left)) *
                                0.5);
    job.ci = static_cast<float>((static_cast<double>(view.top) + static_cast<double>(view.bottom)) *
                                0.5);
    escape_frame(&job);
}
