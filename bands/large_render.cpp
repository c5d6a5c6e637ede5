// Groups of about two million pixels (16 MB of escape values and channels,
// 6 MB of bytes), cut into bands of about 16384 pixels: over a hundred bands
// a group, so every thread keeps busy while a few long orbits finish. While
// the calling thread hands one group on, the workers render the next.
#include "bands/large_render.h"

#include <new>

namespace {

constexpr long long group_pixels = 1 << 21;
constexpr long long band_pixels = 1 << 14;

struct Group {
    const FrameRecord *frame;
    int width;
    int height;
    int first_row; // of the group
    int row_count;
    int band_rows;
    int16_t *counts;
    int16_t *rgb;
    unsigned char *bytes;
};

void render_band(void *context, int index) {
    const Group *group = static_cast<const Group *>(context);
    const int offset = index * group->band_rows;
    const int rows = offset + group->band_rows <= group->row_count ? group->band_rows
                                                                   : group->row_count - offset;
    const size_t first_pixel = static_cast<size_t>(offset) * static_cast<size_t>(group->width);
    const size_t pixels = static_cast<size_t>(rows) * static_cast<size_t>(group->width);
    int16_t *rgb = group->rgb + 3 * first_pixel;
    render_large_band(group->frame, group->width, group->height, group->first_row + offset, rows,
                      group->counts + first_pixel, rgb);
    channels_to_bytes(rgb, pixels, group->bytes + 3 * first_pixel);
}

int band_count(const Group &group) {
    return (group.row_count + group.band_rows - 1) / group.band_rows;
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
    const int groups = (height + group_rows - 1) / group_rows;
    Group group[2];
    try {
        for (int b = 0; b < (groups > 1 ? 2 : 1); ++b) {
            buffers->counts[b].resize(pixels);
            buffers->rgb[b].resize(3 * pixels);
            buffers->bytes[b].resize(3 * pixels);
            group[b].counts = buffers->counts[b].data();
            group[b].rgb = buffers->rgb[b].data();
            group[b].bytes = buffers->bytes[b].data();
        }
    } catch (const std::bad_alloc &) {
        return 0;
    }
    // Group g goes into buffer g % 2.
    auto set_up = [&](int g) {
        Group &next = group[g % 2];
        next.frame = frame;
        next.width = width;
        next.height = height;
        next.first_row = g * group_rows;
        next.row_count =
            next.first_row + group_rows <= height ? group_rows : height - next.first_row;
        next.band_rows = band_rows;
        return &next;
    };
    Group *current = set_up(0);
    band_pool_run(pool, band_count(*current), render_band, current);
    for (int g = 0; g < groups; ++g) {
        Group *next = g + 1 < groups ? set_up(g + 1) : nullptr;
        if (next != nullptr) {
            band_pool_start_run(pool, band_count(*next), render_band, next);
        }
        const int taken = consumer(context, current->bytes, current->first_row, current->row_count);
        if (next != nullptr) {
            band_pool_finish(pool);
        }
        if (!taken) {
            return 0;
        }
        current = next;
    }
    return 1;
}
