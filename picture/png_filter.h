// The PNG row filters (None, Sub, Up, Average, Paeth) and the choice among
// them that most PNG writers make: the filter whose bytes, read as signed,
// sum to the least in magnitude. The choice depends on the row and the row
// above it only, so a picture cut into pieces anywhere filters the same.
#pragma once

#include <cstddef>
#include <cstdint>

// Filters one row of `row_bytes` bytes, `pixel_bytes` a pixel (1 .. 8): the
// filter's number then the filtered bytes go to out (row_bytes + 1 bytes).
// `above` is the row above, or null for the top row (read as zeros).
// scratch: row_bytes bytes the function may use. Returns the chosen
// filter's sum of magnitudes: 0 for a row the filter predicts exactly.
uint32_t png_filter_row(const unsigned char *row, const unsigned char *above, size_t row_bytes,
                        int pixel_bytes, unsigned char *out, unsigned char *scratch);
