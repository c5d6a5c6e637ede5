// The rows of a frame are converted as the bands give them: the yuv420p
// frame must not depend on where the bands are cut (odd counts included,
// which split a pair of rows that share their chroma), and a converter
// serves one frame after another.
#include "video/rgb_conversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned char> test_frame(int width, int height, int seed) {
    std::vector<unsigned char> rgb(3 * static_cast<size_t>(width) * height);
    unsigned state = 12345u + seed;
    for (size_t i = 0; i < rgb.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Smooth gradients with noise on top, as a fractal's bands are.
        rgb[i] = static_cast<unsigned char>((i / 3 % width) * 2 + (i / 3 / width) + (state >> 28) +
                                            40 * (i % 3));
    }
    return rgb;
}

std::vector<unsigned char> converted(SwsContext *converter, const std::vector<unsigned char> &rgb,
                                     int width, int height, int cut) {
    std::vector<unsigned char> yuv(yuv_frame_bytes(width, height), 0);
    for (int row = 0; row < height; row += cut) {
        const int count = row + cut <= height ? cut : height - row;
        EXPECT_EQ(convert_rgb_rows(converter, rgb.data() + 3 * static_cast<size_t>(row) * width,
                                   row, count, yuv.data(), width, height),
                  0);
    }
    return yuv;
}

} // namespace

TEST(RgbRows, TheFrameIsTheSameHoweverItsRowsAreCut) {
    const int width = 160, height = 122;
    SwsContext *converter = rgb_converter(width, height);
    ASSERT_NE(converter, nullptr);
    for (int seed = 0; seed < 2; ++seed) {
        const std::vector<unsigned char> rgb = test_frame(width, height, seed);
        const std::vector<unsigned char> whole = converted(converter, rgb, width, height, height);
        for (int cut : {1, 2, 7, 8, 25}) {
            EXPECT_EQ(converted(converter, rgb, width, height, cut), whole)
                << "frame " << seed << " in cuts of " << cut << " rows";
        }
    }
    sws_freeContext(converter);
}
