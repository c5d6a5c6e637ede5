// The deep engine's pixels in a Web Worker: each worker prepares the view it
// is sent (the orbit and tables, the same on every worker as on the native
// renderer) and renders bands of it, coloured as RGBA for the canvas or as
// counts for the autopilot.
#include "deep/deep_band_renderer.h"
#include "deep/deep_prepared.h"
#include "hosts/web/deep_entry.h"
#include "hosts/web/worker_pixels.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The colourings, in the order of the page's list.
const char *const colouring_names[] = {"rainbow", "grey"};
constexpr int colouring_count = 2;

DeepPrepared *prepared = nullptr;
std::vector<uint32_t> counts;
std::vector<float> smooth;
std::vector<unsigned char> rgb;
std::vector<unsigned char> rgba;
// Of the last band: its highest count, how many of its pixels escaped, and
// how many in the second half of the limit (the automatic iterations' rule
// of the native window, hosts/deep-desktop/view_render.cpp).
uint32_t highest = 0;
uint32_t escaped = 0;
uint32_t near_limit = 0;

bool band_fits(int first_row, int row_count) {
    return prepared != nullptr && first_row >= 0 && row_count >= 1 &&
           first_row <= prepared->height - row_count;
}

void render_counts(int first_row, int row_count) {
    const int width = prepared->width;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(row_count);
    counts.resize(pixels);
    smooth.resize(pixels);
    DeepJob job{prepared,  width,         prepared->height, first_row,
                row_count, counts.data(), smooth.data()};
    deep_render_job(&job);
    const uint32_t half = prepared->location.iterations / 2;
    highest = 0;
    escaped = 0;
    near_limit = 0;
    for (uint32_t count : counts) {
        highest = std::max(highest, count);
        escaped += count != 0 ? 1 : 0;
        near_limit += count > half ? 1 : 0;
    }
}

} // namespace

// The colourings' names, one a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_colourings() {
    std::string names;
    for (int i = 0; i < colouring_count; ++i) {
        names += (i > 0 ? "\n" : "") + std::string(colouring_names[i]);
    }
    return deep_entry_answer(names);
}

// Prepares the view of the request for a width x height picture: null when
// it is ready, else the problem (the engine's one line).
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_prepare(int width, int height) {
    deep_release(prepared);
    prepared = nullptr;
    DeepLocation location;
    std::string problem;
    if (!deep_entry_view(deep_entry_request(), &location, &problem)) {
        return deep_entry_answer(problem);
    }
    prepared = deep_prepare(location, width, height, DeepSettings(), &problem);
    return prepared == nullptr ? deep_entry_answer(problem) : nullptr;
}

// Rows first_row .. first_row + row_count - 1 of the prepared picture in
// colouring `colouring`, as RGBA bytes (alpha 255); null for a band outside
// it or a colouring that is none.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char *zq_deep_band_rgba(int first_row, int row_count,
                                                                 int colouring) {
    Colouring chosen;
    if (!band_fits(first_row, row_count) || colouring < 0 || colouring >= colouring_count ||
        !deep_colouring_named(colouring_names[colouring], &chosen)) {
        return nullptr;
    }
    render_counts(first_row, row_count);
    const size_t pixels = counts.size();
    rgb.resize(3 * pixels);
    const EscapeValues values{pixels, nullptr, counts.data(), smooth.data()};
    colour_pixels(chosen, values, rgb.data());
    worker_rgba_of_rgb(rgb, pixels, &rgba);
    return rgba.data();
}

// The same band's counts (0: inside), row_count x width; null outside.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t *zq_deep_band_counts(int first_row, int row_count) {
    if (!band_fits(first_row, row_count)) {
        return nullptr;
    }
    render_counts(first_row, row_count);
    return counts.data();
}

// The last band's highest count, escaped pixels and pixels that escaped in
// the second half of the limit.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t zq_deep_band_highest() {
    return highest;
}
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t zq_deep_band_escaped() {
    return escaped;
}
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t zq_deep_band_near_limit() {
    return near_limit;
}
