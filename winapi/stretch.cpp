// The stretched copy behind BitBlt under a scaling map mode, as the default
// stretch mode (BLACKONWHITE) does it, one axis at a time. With n source
// pixels over m device pixels:
// - enlarging (m >= n), device pixel d shows the source pixel under its
//   centre, ((2d + 1) n - 1) / (2m), an exact tie going to the lower one;
// - shrinking (m < n), device pixel d is the bitwise AND of every source pixel
//   s whose centre falls into it, (2s + 1) m / (2n) == d.
// Both axes together: the AND over the block of source pixels whose column
// and row map to the device pixel's column and row.
#include "winapi/host.h"

#include <algorithm>
#include <vector>

// The source pixels one device pixel takes: count of them from first on.
struct SourceSpan {
    int64_t first;
    int64_t count;
};

// The first source pixel whose centre lies at or past device pixel d when
// shrinking: the least s with (2s + 1) m >= 2 n d.
static int64_t first_source_shrinking(int64_t d, int64_t n, int64_t m) {
    const int64_t above = 2 * n * d - m;
    return above <= 0 ? 0 : (above + 2 * m - 1) / (2 * m);
}

// d counts from the start of the device rectangle; 64-bit products, so any
// int extents are safe.
static SourceSpan source_span(int64_t d, int64_t n, int64_t m) {
    if (m >= n) {
        return SourceSpan{((2 * d + 1) * n - 1) / (2 * m), 1};
    }
    const int64_t first = first_source_shrinking(d, n, m);
    return SourceSpan{first, first_source_shrinking(d + 1, n, m) - first};
}

void stretch_pixels(const COLORREF *source, int source_stride, int source_width, int source_height,
                    const PaintTarget *target, int dx, int dy, int dw, int dh) {
    if (target->pixels == NULL || dw <= 0 || dh <= 0 || source_width <= 0 || source_height <= 0) {
        return;
    }
    // The part of the device rectangle inside the target.
    const int64_t x_begin = dx < 0 ? 0 : dx;
    const int64_t y_begin = dy < 0 ? 0 : dy;
    const int64_t x_end = std::min<int64_t>(static_cast<int64_t>(dx) + dw, target->width);
    const int64_t y_end = std::min<int64_t>(static_cast<int64_t>(dy) + dh, target->height);
    if (x_begin >= x_end || y_begin >= y_end) {
        return;
    }
    std::vector<SourceSpan> columns(static_cast<size_t>(x_end - x_begin));
    for (int64_t x = x_begin; x < x_end; ++x) {
        columns[static_cast<size_t>(x - x_begin)] = source_span(x - dx, source_width, dw);
    }
    for (int64_t y = y_begin; y < y_end; ++y) {
        const SourceSpan rows = source_span(y - dy, source_height, dh);
        uint32_t *out = target->pixels + y * target->pitch;
        for (int64_t x = x_begin; x < x_end; ++x) {
            const SourceSpan &span = columns[static_cast<size_t>(x - x_begin)];
            COLORREF color = 0xFFFFFFFF;
            for (int64_t sy = rows.first; sy < rows.first + rows.count; ++sy) {
                const COLORREF *row = source + sy * source_stride;
                for (int64_t sx = span.first; sx < span.first + span.count; ++sx) {
                    color &= row[sx];
                }
            }
            out[x] = target->map_color(color, target->context);
        }
    }
}
