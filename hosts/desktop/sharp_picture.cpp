// The sharp window: the large picture rendered on the pool after each tick
// and kept, so that a repaint without a new frame only copies it again.
#include "hosts/desktop/sharp_picture.h"

#include "bands/large_render.h"
#include "hosts/common/threads_option.h"
#include "shell/shell.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

int sharp = 0;

const char *take_sharp(const char *, void *) {
    sharp = 1;
    return nullptr;
}

struct SharpPicture {
    int rendered = 0;
    FrameRecord frame = {};
    PictureKey key; // of the picture in pixels
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top first
    LargeRenderBuffers buffers;
};

SharpPicture shown;

int keep_rows(void *context, const unsigned char *rgb, int first_row, int count) {
    SharpPicture *picture = static_cast<SharpPicture *>(context);
    uint32_t *out = picture->pixels.data() + static_cast<size_t>(first_row) * picture->width;
    const size_t pixels = static_cast<size_t>(count) * picture->width;
    for (size_t p = 0; p < pixels; ++p) {
        out[p] = (static_cast<uint32_t>(rgb[3 * p]) << 16) |
                 (static_cast<uint32_t>(rgb[3 * p + 1]) << 8) | rgb[3 * p + 2];
    }
    return 1;
}

} // namespace

const CommandLineOption sharp_option = {
    "--sharp", 0, nullptr, "show the picture at the window's size, not stretched", take_sharp};

int sharp_picture_on() {
    return sharp;
}

void draw_sharp_picture(SDL_Surface *surface) {
    const int width = window_width;
    const int height = window_height;
    BandPool *pool = large_picture_pool();
    if (width < 1 || height < 1 || width > large_picture_side_limit ||
        height > large_picture_side_limit || pool == nullptr ||
        surface->format->format != SDL_PIXELFORMAT_XRGB8888) {
        return;
    }
    const FrameRecord frame = large_picture_source(show_julia);
    PictureKey key = classic_picture_key(&frame, width, height);
    if (!shown.rendered || key != shown.key) {
        shown.rendered = 0;
        shown.frame = frame;
        shown.key = std::move(key);
        shown.width = width;
        shown.height = height;
        shown.pixels.resize(static_cast<size_t>(width) * height);
        if (!render_large_picture(pool, &shown.frame, width, height, keep_rows, &shown,
                                  &shown.buffers)) {
            return;
        }
        shown.rendered = 1;
    }
    const int rows = height < surface->h ? height : surface->h;
    const int columns = width < surface->w ? width : surface->w;
    for (int y = 0; y < rows; ++y) {
        uint32_t *row = reinterpret_cast<uint32_t *>(static_cast<unsigned char *>(surface->pixels) +
                                                     static_cast<size_t>(y) * surface->pitch);
        std::memcpy(row, shown.pixels.data() + static_cast<size_t>(y) * width,
                    sizeof(uint32_t) * columns);
    }
}
