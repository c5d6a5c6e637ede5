// The interest test for a whole frame at once, row by row: the same tests as
// is_interesting, the eleven comparisons without early exits.
#include "autopilot/interest_table.h"
#include "view/random.h"

static uint8_t interesting_pixels[interest_table_capacity];
static int draw_indices[32768];
static int draw_indices_width = 0;
static int draw_indices_height = 0;

static void interest_row(const int16_t *counts, int width, int row, uint8_t *out) {
    const int16_t *above = counts + (row - 1) * width;
    const int16_t *here = counts + row * width;
    const int16_t *below = counts + (row + 1) * width;
    out[0] = 0;
    for (int x = 1; x < width - 1; ++x) {
        const int v = here[x];
        // Most pixels of most frames fail here already.
        if (v <= 48 || v >= 96) {
            out[x] = 0;
            continue;
        }
        const int lower_left = below[x - 1];
        const int upper_left = above[x - 1];
        const int lower_right = below[x + 1];
        const int upper_right = above[x + 1];
        // The two upper corners are not compared with each other.
        const int ok = (v != below[x]) & (v != above[x]) & (v != here[x - 1]) & (v != here[x + 1]) &
                       (v != lower_left) & (v != upper_left) & (v != lower_right) &
                       (v != upper_right) & (lower_left != lower_right) &
                       (lower_left != upper_left) & (lower_right != upper_right);
        out[x] = static_cast<uint8_t>(ok);
    }
    out[width - 1] = 0;
}

const uint8_t *interest_table_build() {
    const int width = frame_width;
    const int height = frame_height;
    const int pixels = width * height;
    if (width <= 0 || height <= 0 || pixels + 1 > interest_table_capacity) {
        return nullptr;
    }
    // Border rows, and the one-past index (column 0 of row height).
    for (int x = 0; x < width; ++x) {
        interesting_pixels[x] = 0;
        interesting_pixels[pixels - width + x] = 0;
    }
    interesting_pixels[pixels] = 0;
    for (int row = 1; row < height - 1; ++row) {
        interest_row(mandel_counts.values, width, row, interesting_pixels + row * width);
    }
    return interesting_pixels;
}

int draw_index(int r) {
    if (draw_indices_width != frame_width || draw_indices_height != frame_height) {
        for (int d = 0; d < 32768; ++d) {
            // At most frame_width x frame_height: d x scale never exceeds 1.
            draw_indices[d] =
                static_cast<int>(((d * random_fraction_scale) * frame_width) * frame_height);
        }
        draw_indices_width = frame_width;
        draw_indices_height = frame_height;
    }
    return draw_indices[r];
}

int interesting_draws_build(const uint8_t *interesting, uint8_t *by_draw) {
    draw_index(0); // the index table for this frame size
    int count = 0;
    for (int r = 0; r < 32768; ++r) {
        by_draw[r] = interesting[draw_indices[r]];
        count += by_draw[r];
    }
    return count;
}
