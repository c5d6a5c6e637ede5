// A band of a deep picture: counts and smooth values row by row, so that a
// cancel stops it at the next row, then coloured.
#include "deep/deep_band_renderer.h"

#include "deep/deep_prepared.h"

#include <cstring>

namespace {

int render_deep_rows(const BandRenderer *renderer, int first_row, int row_count, void *scratch,
                     unsigned char *rgb, const std::atomic<int> *cancelled) {
    const DeepPictureRender &render = *static_cast<const DeepPictureRender *>(renderer->context);
    const int width = renderer->width;
    const size_t pixels = static_cast<size_t>(row_count) * width;
    uint32_t *counts = static_cast<uint32_t *>(scratch);
    float *smooth = reinterpret_cast<float *>(counts + pixels);
    for (int row = 0; row < row_count; ++row) {
        if (cancelled != nullptr && cancelled->load(std::memory_order_relaxed) != 0) {
            return 0;
        }
        const size_t at = static_cast<size_t>(row) * width;
        DeepJob job{render.prepared, width,      renderer->height, first_row + row, 1,
                    counts + at,     smooth + at};
        deep_render_job(&job);
    }
    if (render.counts != nullptr) {
        std::memcpy(render.counts + static_cast<size_t>(first_row) * width, counts,
                    pixels * sizeof(uint32_t));
    }
    EscapeValues values{pixels, nullptr, counts, smooth};
    colour_pixels(render.colouring, values, rgb);
    return 1;
}

} // namespace

BandRenderer deep_band_renderer(const DeepPictureRender *render) {
    const DeepPrepared &prepared = *render->prepared;
    BandRenderer renderer;
    renderer.width = prepared.width;
    renderer.height = prepared.height;
    renderer.scratch_bytes_per_pixel = sizeof(uint32_t) + sizeof(float);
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
    renderer.key.add(render->colouring.colour);
    renderer.key.add(render->colouring.context);
    return renderer;
}
