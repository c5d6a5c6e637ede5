// The engine of the page's Web Workers: each worker loads its own copy and
// renders bands of the large picture of a frame the program sent it (its
// FrameRecord, copied byte for byte: both modules are built from this source
// by the same compiler), as RGBA bytes for the canvas.
#include "render/large_picture.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

static FrameRecord frame;
static std::vector<int16_t> counts;
static std::vector<int16_t> channels;
static std::vector<unsigned char> rgb;
static std::vector<unsigned char> rgba;

// Where the page copies the frame's record, and its size.
extern "C" EMSCRIPTEN_KEEPALIVE FrameRecord *zq_band_frame() {
    return &frame;
}

extern "C" EMSCRIPTEN_KEEPALIVE int zq_band_frame_size() {
    return static_cast<int>(sizeof(FrameRecord));
}

// Storage rows first_row .. first_row + row_count - 1 of the width x height
// large picture, as RGBA bytes (alpha 255); null for a band out of range.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char *zq_band_render(int width, int height, int first_row,
                                                              int row_count) {
    if (width < 1 || height < 1 || width > large_picture_side_limit ||
        height > large_picture_side_limit || first_row < 0 || row_count < 1 ||
        first_row > height - row_count) {
        return nullptr;
    }
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(row_count);
    counts.resize(pixels);
    channels.resize(3 * pixels);
    rgb.resize(3 * pixels);
    rgba.resize(4 * pixels);
    render_large_band(&frame, width, height, first_row, row_count, counts.data(), channels.data());
    channels_to_bytes(channels.data(), pixels, rgb.data());
    for (size_t p = 0; p < pixels; ++p) {
        rgba[4 * p] = rgb[3 * p];
        rgba[4 * p + 1] = rgb[3 * p + 1];
        rgba[4 * p + 2] = rgb[3 * p + 2];
        rgba[4 * p + 3] = 255;
    }
    return rgba.data();
}
