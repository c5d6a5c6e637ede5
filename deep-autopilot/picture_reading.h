// What the deep autopilot reads from a picture's counts on arriving: whether
// the iteration limit is too low, whether the picture is flat, and its
// interesting pixels.
#pragma once

#include <cstdint>
#include <vector>

struct PictureReading {
    bool raise_iterations = false; // many escaping pixels near the limit
    std::vector<int> interesting;  // pixel indices, row by row
};

// Counts are 0 for pixels that did not escape within `iterations`.
PictureReading read_flight_picture(const uint32_t *counts, int width, int height,
                                   uint32_t iterations);
