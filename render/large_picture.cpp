// The large picture of a recorded frame, band by band, on the render jobs.
#include "render/large_picture.h"

#include "render/colouring.h"

FrameRecord large_picture_source(int julia) {
    const FrameRecord *last = last_frame(julia);
    if (last->rendered != 0) {
        return *last;
    }
    FrameRecord now = {};
    now.job = frame_render_job(julia);
    return now;
}

RenderJob large_picture_job(const FrameRecord *frame, int width, int height, int first_row,
                            int row_count) {
    RenderJob job = frame->job;
    job.step_x = frame->job.step_x * (static_cast<double>(frame->job.width) / width);
    job.step_y = frame->job.step_y * (static_cast<double>(frame->job.height) / height);
    job.width = width;
    job.height = height;
    job.first_row = first_row;
    job.row_count = row_count;
    job.counts = nullptr;
    job.rgb = nullptr;
    return job;
}

// The picture pixels a frame pixel becomes, along one axis: from
// pixel x size / frame_size up to (not including) (pixel + 1) x size /
// frame_size, both rounded down, and at least one. Rows are scaled as kernel
// rows (0 at the bottom), so a marked frame pixel always covers the picture
// pixel with its very plane point, when there is one.
static void scaled_span(int pixel, int frame_size, int size, int *begin, int *end) {
    const long long scale = size;
    *begin = static_cast<int>(pixel * scale / frame_size);
    *end = static_cast<int>((pixel + 1) * scale / frame_size);
    if (*end <= *begin) {
        *end = *begin + 1;
    }
}

// The marked pixels of the frame that fall in the band, red 255: in the
// channels or in the bytes made of them.
template <typename Channel>
static void mark_band(const FrameRecord *frame, int width, int height, int first_row, int row_count,
                      Channel *rgb) {
    const int frame_w = frame->job.width;
    const int frame_h = frame->job.height;
    for (int i = 0; i < frame->marked_count; ++i) {
        const int index = frame->marked_pixels[i];
        const int column = index % frame_w;
        const int kernel_row = frame_h - 1 - index / frame_w;
        int column_begin = 0;
        int column_end = 0;
        int row_begin = 0;
        int row_end = 0;
        scaled_span(column, frame_w, width, &column_begin, &column_end);
        scaled_span(kernel_row, frame_h, height, &row_begin, &row_end);
        for (int r = row_begin; r < row_end; ++r) {
            const int band_row = height - 1 - r - first_row;
            if (band_row < 0 || band_row >= row_count) {
                continue;
            }
            for (int c = column_begin; c < column_end; ++c) {
                rgb[3 * (static_cast<size_t>(band_row) * width + c)] = 255;
            }
        }
    }
}

void render_large_band(const FrameRecord *frame, int width, int height, int first_row,
                       int row_count, int16_t *counts, int16_t *rgb) {
    RenderJob job = large_picture_job(frame, width, height, first_row, row_count);
    job.counts = counts;
    job.rgb = rgb;
    render_job(&job);
    mark_band(frame, width, height, first_row, row_count, rgb);
}

void channels_to_bytes(const int16_t *rgb, size_t pixels, unsigned char *bytes) {
    for (size_t i = 0; i < 3 * pixels; ++i) {
        bytes[i] = static_cast<unsigned char>(rgb[i] & 0xff);
    }
}

// The band as the pipeline renders it: the escape values, then the frame's
// scheme through the colouring, then the marks. Bands are short: a cancel
// is seen between them.
static int render_classic_rows(const BandRenderer *renderer, int first_row, int row_count,
                               void *scratch, unsigned char *rgb, const std::atomic<int> *) {
    const FrameRecord *frame = static_cast<const FrameRecord *>(renderer->context);
    int16_t *stored = static_cast<int16_t *>(scratch);
    RenderJob job =
        large_picture_job(frame, renderer->width, renderer->height, first_row, row_count);
    job.counts = stored;
    render_job(&job);
    EscapeValues values = {};
    values.pixels = static_cast<size_t>(row_count) * static_cast<size_t>(renderer->width);
    values.stored = stored;
    colour_pixels(classic_colouring(frame->job.palette_index, frame->job.julia), values, rgb);
    mark_band(frame, renderer->width, renderer->height, first_row, row_count, rgb);
    return 1;
}

BandRenderer classic_band_renderer(const FrameRecord *frame, int width, int height) {
    BandRenderer renderer;
    renderer.width = width;
    renderer.height = height;
    renderer.scratch_bytes_per_pixel = sizeof(int16_t);
    renderer.render_rows = render_classic_rows;
    renderer.context = frame;
    renderer.key = classic_picture_key(frame, width, height);
    return renderer;
}
