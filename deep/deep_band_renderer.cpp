// A band of a deep picture: counts and smooth values row by row, so that a
// cancel stops it at the next row, then coloured.
#include "deep/deep_band_renderer.h"

#include "deep/deep_prepared.h"

#include <cstring>

namespace {

// The values of `row_count` rows of the prepared picture from first_row,
// into counts and smooth; false when cancelled.
bool render_prepared_rows(const DeepPrepared *prepared, int first_row, int row_count,
                          uint32_t *counts, float *smooth, const std::atomic<int> *cancelled) {
    for (int row = 0; row < row_count; ++row) {
        if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed) != 0) {
            return false;
        }
        const size_t at = static_cast<size_t>(row) * prepared->width;
        DeepJob job{prepared, prepared->width, prepared->height, first_row + row,
                    1,        counts + at,     smooth + at};
        deep_render_job(&job);
    }
    return true;
}

// Each pixel the mean of the K x K colours of the finer rows below it.
void average_blocks(const unsigned char *fine, int k, int width, int row_count,
                    unsigned char *rgb) {
    const size_t fine_row = static_cast<size_t>(width) * k * 3;
    const unsigned samples = static_cast<unsigned>(k * k);
    for (int y = 0; y < row_count; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                unsigned sum = 0;
                for (int j = 0; j < k; ++j) {
                    const unsigned char *at =
                        fine + (static_cast<size_t>(y) * k + j) * fine_row + 3 * x * k + channel;
                    for (int i = 0; i < k; ++i) {
                        sum += at[3 * i];
                    }
                }
                rgb[(static_cast<size_t>(y) * width + x) * 3 + channel] =
                    static_cast<unsigned char>((sum + samples / 2) / samples);
            }
        }
    }
}

int render_deep_rows(const BandRenderer *renderer, int first_row, int row_count, void *scratch,
                     unsigned char *rgb, const std::atomic<int> *cancelled) {
    const DeepPictureRender &render = *static_cast<const DeepPictureRender *>(renderer->context);
    const int k = render.supersample;
    const size_t pixels = static_cast<size_t>(row_count) * k * k * renderer->width;
    uint32_t *counts = static_cast<uint32_t *>(scratch);
    float *smooth = reinterpret_cast<float *>(counts + pixels);
    if (!render_prepared_rows(render.prepared, first_row * k, row_count * k, counts, smooth,
                              cancelled)) {
        return 0;
    }
    if (render.counts != nullptr) {
        std::memcpy(render.counts + static_cast<size_t>(first_row) * renderer->width, counts,
                    pixels * sizeof(uint32_t));
    }
    EscapeValues values{pixels, nullptr, counts, smooth};
    if (k == 1) {
        colour_pixels(render.colouring, values, rgb);
        return 1;
    }
    unsigned char *fine = reinterpret_cast<unsigned char *>(smooth + pixels);
    colour_pixels(render.colouring, values, fine);
    average_blocks(fine, k, renderer->width, row_count, rgb);
    return 1;
}

} // namespace

BandRenderer deep_band_renderer(const DeepPictureRender *render) {
    const DeepPrepared &prepared = *render->prepared;
    const int k = render->supersample;
    BandRenderer renderer;
    renderer.width = prepared.width / k;
    renderer.height = prepared.height / k;
    renderer.scratch_bytes_per_pixel =
        static_cast<size_t>(k * k) * (sizeof(uint32_t) + sizeof(float) + (k > 1 ? 3 : 0));
    renderer.render_rows = render_deep_rows;
    renderer.context = render;
    renderer.key.bytes = "deep\n" + prepared.location.re + "\n" + prepared.location.im + "\n" +
                         prepared.location.zoom + "\n";
    renderer.key.add(prepared.location.iterations);
    renderer.key.add(prepared.width);
    renderer.key.add(prepared.height);
    renderer.key.add(prepared.settings.tables);
    renderer.key.add(prepared.settings.numbers);
    renderer.key.add(prepared.settings.interior);
    renderer.key.add(prepared.settings.direct_fallback);
    renderer.key.add(k);
    renderer.key.add(render->colouring.colour);
    renderer.key.add(render->colouring.context);
    return renderer;
}
