// The engine of the page's Web Workers: each worker loads its own copy and
// renders bands of a large picture from the picture's key alone (the bytes
// the program gave the page), as RGBA bytes for the canvas.
#include "hosts/web/worker_pixels.h"
#include "render/large_picture.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

static PictureKey key;
static std::vector<unsigned char> scratch;
static std::vector<unsigned char> rgb;
static std::vector<unsigned char> rgba;

// Where the page copies the key of the picture to render, `size` bytes.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char *zq_band_key(int size) {
    key.bytes.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    return reinterpret_cast<unsigned char *>(&key.bytes[0]);
}

// Storage rows first_row .. first_row + row_count - 1 of the key's picture,
// which must be width x height, as RGBA bytes (alpha 255); null for a key
// that is none, of another size, or a band out of range.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned char *zq_band_render(int width, int height, int first_row,
                                                              int row_count) {
    FrameRecord frame;
    int key_width = 0;
    int key_height = 0;
    if (!classic_picture_of_key(key, &frame, &key_width, &key_height) || key_width != width ||
        key_height != height || first_row < 0 || row_count < 1 || first_row > height - row_count) {
        return nullptr;
    }
    const BandRenderer renderer = classic_band_renderer(&frame, width, height);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(row_count);
    scratch.resize(renderer.scratch_bytes_per_pixel * pixels);
    rgb.resize(3 * pixels);
    renderer.render_rows(&renderer, first_row, row_count, scratch.data(), rgb.data(), nullptr);
    worker_rgba_of_rgb(rgb, pixels, &rgba);
    return rgba.data();
}
