// An interesting pixel has a middling count among the picture's escaping
// pixels (above the median, below the 99th percentile: toward the set, short
// of its noise) and a count differing from all eight neighbours, whose
// corners also differ pairwise as the classic autopilot asks. A picture
// with fewer than two is flat.
#include "deep-autopilot/picture_reading.h"

#include <algorithm>

namespace {

// More than one escaping pixel in a thousand past half the limit: the
// pixels just short of it are many, and the picture is read again deeper.
bool near_limit(const std::vector<uint32_t> &escaped, size_t pixels, uint32_t iterations) {
    size_t near = 0;
    for (uint32_t v : escaped) {
        near += v > iterations / 2 ? 1 : 0;
    }
    return near * 1000 > pixels;
}

bool differs_from_neighbours(const uint32_t *counts, int width, int index) {
    const uint32_t v = counts[index];
    const int above = index - width;
    const int below = index + width;
    const uint32_t upper_left = counts[above - 1];
    const uint32_t upper_right = counts[above + 1];
    const uint32_t lower_left = counts[below - 1];
    const uint32_t lower_right = counts[below + 1];
    return v != counts[above] && v != counts[below] && v != counts[index - 1] &&
           v != counts[index + 1] && v != upper_left && v != upper_right && v != lower_left &&
           v != lower_right && lower_left != lower_right && lower_left != upper_left &&
           lower_right != upper_right;
}

} // namespace

PictureReading read_flight_picture(const uint32_t *counts, int width, int height,
                                   uint32_t iterations) {
    PictureReading reading;
    const size_t pixels = static_cast<size_t>(width) * height;
    std::vector<uint32_t> escaped;
    for (size_t i = 0; i < pixels; ++i) {
        if (counts[i] != 0) {
            escaped.push_back(counts[i]);
        }
    }
    if (escaped.empty() || width < 3 || height < 3) {
        return reading; // all inside: flat
    }
    reading.raise_iterations = near_limit(escaped, pixels, iterations);
    if (reading.raise_iterations) {
        return reading;
    }
    std::nth_element(escaped.begin(), escaped.begin() + escaped.size() / 2, escaped.end());
    const uint32_t low = escaped[escaped.size() / 2];
    const size_t high_rank = escaped.size() * 99 / 100;
    std::nth_element(escaped.begin(), escaped.begin() + high_rank, escaped.end());
    const uint32_t high = escaped[high_rank];
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            const int index = y * width + x;
            const uint32_t v = counts[index];
            if (v > low && v < high && differs_from_neighbours(counts, width, index)) {
                reading.interesting.push_back(index);
            }
        }
    }
    if (reading.interesting.size() < 2) {
        reading.interesting.clear();
    }
    return reading;
}
