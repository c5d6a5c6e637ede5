// A picture renderer as the large-picture pipeline sees it: something that
// fills rows [first, first + count) of a W x H picture as 8-bit RGB, on any
// thread, each band on its own. The native pool (bands/), the page's workers
// and the sharp window render every kind of picture through it; the caller
// follows and stops a render through a RenderControl.
#pragma once

#include "render/picture_key.h"

#include <atomic>
#include <cstddef>

// What the caller of a render shares with it, from any thread: a flag it
// sets to stop the render (bands then stop at their next row or band, and
// the render returns "cancelled"), and the rows done so far.
struct RenderControl {
    std::atomic<int> cancelled{0};
    std::atomic<int> rows_done{0};
    // Called with the rows handed on so far, as they are, on whichever
    // thread hands them on, one call at a time; may be null.
    void (*progress)(void *context, int rows_done, int height) = nullptr;
    void *progress_context = nullptr;

    void cancel() {
        cancelled.store(1, std::memory_order_relaxed);
    }
    bool is_cancelled() const {
        return cancelled.load(std::memory_order_relaxed) != 0;
    }
};

struct BandRenderer;

// Renders storage rows first_row .. first_row + row_count - 1 (0 at the top)
// of the renderer's picture into rgb (row_count x width x 3 bytes), with `scratch` (row_count x
// width x scratch_bytes_per_pixel bytes, 64-byte aligned) for the escape values before they are
// coloured. Returns 1, or 0 when it saw `cancelled` set and stopped; the bytes are then of no use.
// Reads and writes nothing shared: bands of one picture are rendered on several threads at once.
typedef int (*RenderRows)(const BandRenderer *renderer, int first_row, int row_count, void *scratch,
                          unsigned char *rgb, const std::atomic<int> *cancelled);

struct BandRenderer {
    int width;  // 1 .. large_picture_side_limit
    int height; // 1 .. large_picture_side_limit
    size_t scratch_bytes_per_pixel;
    RenderRows render_rows;
    const void *context; // kept by the renderer's owner until the render ends
    PictureKey key;
};

// The one rule by which every pipeline cuts a picture into bands: bands of
// about band_pixels pixels, whole rows, at least one row.
constexpr long long band_pixels = 1 << 14;

inline int large_band_rows(int width, int height) {
    const long long rows = width > 0 ? band_pixels / width : 1;
    return rows < 1 ? 1 : rows > height ? height : static_cast<int>(rows);
}
