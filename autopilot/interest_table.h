// Per-frame tables behind the fast target discovery: which pixels of
// mandel_counts pass is_interesting, and which of the 32768 draws land on one.
#pragma once

#include "view/view.h"

#include <cstdint>

// The largest frame the tables hold (pixels, plus the one-past index).
constexpr int interest_table_capacity = fixed_frame_pixels + 1;

// Entry i is is_interesting(i) for every i in 0 .. frame_width x
// frame_height, computed row by row from the current mandel_counts. Null if
// the frame is larger than the tables.
const uint8_t *interest_table_build();

// The pixel index a draw r probes (the discovery formula), for r in 0 .. 32767.
int draw_index(int r);

// After interest_table_build: entry r is 1 when draw r probes an interesting
// pixel. Returns how many draws do.
int interesting_draws_build(const uint8_t *interesting, uint8_t *by_draw);
