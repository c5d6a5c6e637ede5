// The Mandelbrot and Julia frame renderers: the program's stateful wrappers
// around render_job. Each first applies the pending requests, then renders
// the whole frame from the view state into its count and color frames
// (storage row s holds kernel row frame_height - 1 - s); the Mandelbrot
// renderer then draws the markers. The frames come out exactly as the
// literal kernels and scheme_color make them (reference_render.cpp). Each
// keeps the job it ran, so that pictures of other sizes can be made of the
// very frame on show, whatever has written the pixel size since.
#include "render/render.h"

static FrameRecord mandel_record = {};
static FrameRecord julia_record = {};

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

RenderJob frame_render_job(int julia) {
    RenderJob job;
    job.view = view;
    job.step_x = step_x;
    job.step_y = step_y;
    job.width = frame_width;
    job.height = frame_height;
    job.first_row = 0;
    job.row_count = frame_height;
    job.circle_bailout = circle_bailout;
    job.palette_index = palette_index;
    job.julia = julia;
    job.cr = 0.0f;
    job.ci = 0.0f;
    if (julia != 0) {
        job.cr = static_cast<float>(
            (static_cast<double>(view.right) + static_cast<double>(view.left)) * 0.5);
        job.ci = static_cast<float>(
            (static_cast<double>(view.top) + static_cast<double>(view.bottom)) * 0.5);
    }
    job.counts = nullptr;
    job.rgb = nullptr;
    return job;
}

// Applies the requests, renders the whole frame and keeps its job, without
// the destination, in the record.
static void render_frame(int julia, int16_t *counts, int16_t *rgb, FrameRecord *record) {
    apply_render_requests();
    RenderJob job = frame_render_job(julia);
    job.counts = counts;
    job.rgb = rgb;
    render_job(&job);
    job.counts = nullptr;
    job.rgb = nullptr;
    record->rendered = 1;
    record->job = job;
    record->marked_count = 0;
}

void render_mandel() {
    render_frame(0, mandel_counts.values, mandel_rgb.channels, &mandel_record);
    marked_pixel_count = 0;
    if (show_markers != 0) {
        draw_markers();
    }
    mandel_record.marked_count = marked_pixel_count;
    for (int i = 0; i < marked_pixel_count; ++i) {
        mandel_record.marked_pixels[i] = marked_pixels[i];
    }
}

void render_julia() {
    render_frame(1, julia_counts.values, julia_rgb.channels, &julia_record);
}

const FrameRecord *last_frame(int julia) {
    return julia != 0 ? &julia_record : &mandel_record;
}

void forget_last_frames() {
    mandel_record = FrameRecord{};
    julia_record = FrameRecord{};
}
