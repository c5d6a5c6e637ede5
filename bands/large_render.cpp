// Groups of about four million pixels (32 MB of escape values and channels,
// 12 MB of bytes), cut into bands of about 16384 pixels: hundreds of bands a
// group, so every thread keeps busy while a few long orbits finish.
#include "bands/large_render.h"

#include <new>

namespace {

constexpr long long group_pixels = 1 << 22;
constexpr long long band_pixels = 1 << 14;

struct Group {
    const FrameRecord *frame;
    int width;
    int height;
    int first_row; // of the group
    int row_count;
    int band_rows;
    LargeRenderBuffers *buffers;
};

void render_band(void *context, int index) {
    const Group *group = static_cast<const Group *>(context);
    const int offset = index * group->band_rows;
    const int rows = offset + group->band_rows <= group->row_count ? group->band_rows
                                                                   : group->row_count - offset;
    const size_t first_pixel = static_cast<size_t>(offset) * static_cast<size_t>(group->width);
    const size_t pixels = static_cast<size_t>(rows) * static_cast<size_t>(group->width);
    int16_t *rgb = group->buffers->rgb.data() + 3 * first_pixel;
    render_large_band(group->frame, group->width, group->height, group->first_row + offset, rows,
                      group->buffers->counts.data() + first_pixel, rgb);
    channels_to_bytes(rgb, pixels, group->buffers->bytes.data() + 3 * first_pixel);
}

} // namespace

int render_large_picture(BandPool *pool, const FrameRecord *frame, int width, int height,
                         LargeRowsConsumer consumer, void *context, LargeRenderBuffers *buffers) {
    if (width < 1 || height < 1 || width > large_picture_side_limit ||
        height > large_picture_side_limit) {
        return 0;
    }
    int band_rows = static_cast<int>(band_pixels / width);
    band_rows = band_rows < 1 ? 1 : band_rows > height ? height : band_rows;
    int group_rows = static_cast<int>(group_pixels / width) / band_rows * band_rows;
    group_rows = group_rows < band_rows ? band_rows : group_rows > height ? height : group_rows;
    const size_t pixels = static_cast<size_t>(group_rows) * static_cast<size_t>(width);
    try {
        buffers->counts.resize(pixels);
        buffers->rgb.resize(3 * pixels);
        buffers->bytes.resize(3 * pixels);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    for (int first = 0; first < height; first += group_rows) {
        Group group;
        group.frame = frame;
        group.width = width;
        group.height = height;
        group.first_row = first;
        group.row_count = first + group_rows <= height ? group_rows : height - first;
        group.band_rows = band_rows;
        group.buffers = buffers;
        const int bands = (group.row_count + band_rows - 1) / band_rows;
        band_pool_run(pool, bands, render_band, &group);
        if (!consumer(context, buffers->bytes.data(), first, group.row_count)) {
            return 0;
        }
    }
    return 1;
}
