// Target markers: where the 3 x 3 blocks land, clipping at the frame's
// edges, and views whose positions cannot be converted.
#include "tests/core/core_fixture.h"

#include <limits>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>; // column, storage row

// Renders once with markers off, then draws the markers and returns the
// pixels whose red channel changed to 255.
class MarkerTest : public CoreTest {
  protected:
    std::set<Pixel> marked_pixels() {
        palette_index = 5; // red is 2v, never 255 before marking
        render_mandel();
        draw_markers();
        std::set<Pixel> marked;
        for (int k = 0; k < 76800; ++k) {
            if (mandel_rgb.channels[3 * k] == 255) {
                marked.insert({k % 320, k / 320});
            }
        }
        return marked;
    }
};

std::set<Pixel> block_around(int x, int y) {
    std::set<Pixel> block;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (x + dx >= 0 && x + dx < 320 && y + dy >= 0 && y + dy < 240) {
                block.insert({x + dx, y + dy});
            }
        }
    }
    return block;
}

ViewRect around(float x, float y, float half) {
    return ViewRect{x + half, x - half, y + half, y - half};
}

TEST_F(MarkerTest, TargetCenteredOnZeroAtHome) {
    target = around(0.0f, 0.0f, 0.5f);
    EXPECT_EQ(marked_pixels(), block_around(160, 120));
}

struct EdgeCase {
    const char *name;
    float x;
    float y;
    std::set<Pixel> expected;
};

TEST_F(MarkerTest, BlocksAreClippedAtTheEdges) {
    const EdgeCase cases[] = {
        {"top-left pixel's band", -4.99f, 3.99f, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"less than a pixel left and above still lands in 0",
         -5.01f,
         4.01f,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"bottom-right pixel", 4.99f, -3.99f, {{318, 238}, {319, 238}, {318, 239}, {319, 239}}},
        {"one column beyond the right edge", 5.01f, 0.0f, {{319, 119}, {319, 120}, {319, 121}}},
        {"wholly outside", 6.0f, 0.0f, {}},
        {"far outside", 3e38f, -3e38f, {}},
    };
    for (const EdgeCase &c : cases) {
        target = around(c.x, c.y, 0.25f);
        EXPECT_EQ(marked_pixels(), c.expected) << c.name;
    }
}

TEST_F(MarkerTest, StackedTargetsAreMarkedUpToTheDepth) {
    target = around(0.0f, 0.0f, 0.5f);
    target_stack[0] = around(-2.5f, 2.0f, 0.5f);
    target_stack[1] = around(2.5f, -2.0f, 0.5f);
    target_stack[2] = around(4.0f, 3.0f, 0.5f); // stale
    target_depth = 2;
    std::set<Pixel> expected = block_around(160, 120);
    for (const Pixel &p : block_around(80, 60)) {
        expected.insert(p);
    }
    for (const Pixel &p : block_around(240, 180)) {
        expected.insert(p);
    }
    EXPECT_EQ(marked_pixels(), expected);
}

TEST_F(MarkerTest, MarkedPixelKeepsGreenAndBlue) {
    target = around(0.0f, 0.0f, 0.5f); // the center lies inside the set
    palette_index = 5;
    render_mandel();
    draw_markers();
    const int k = 120 * 320 + 160;
    EXPECT_EQ(mandel_rgb.channels[3 * k], 255);
    EXPECT_EQ(mandel_rgb.channels[3 * k + 1] & 255, 0); // 1024 shows as 0
    EXPECT_EQ(mandel_rgb.channels[3 * k + 2] & 255, 0);
}

TEST_F(MarkerTest, RecomputesPixelSizeFromTheView) {
    step_x = 1.0;
    step_y = 1.0;
    target = around(0.0f, 0.0f, 0.5f);
    draw_markers();
    EXPECT_EQ(step_x, 0.03125);
    EXPECT_EQ(step_y, 8.0 / 240);
}

TEST_F(MarkerTest, UnconvertiblePositionsMarkNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ViewRect views[] = {{0.0f, 0.0f, 0.0f, 0.0f}, // zero width: division by 0
                              {1.0f, 1.0f, 2.0f, -2.0f},
                              {inf, -inf, inf, -inf},
                              {nan, 0.0f, 1.0f, 0.0f},
                              {1e-30f, 0.0f, 1e-30f, 0.0f}}; // positions far beyond int
    for (const ViewRect &v : views) {
        view = home_view;
        palette_index = 5;
        render_mandel();
        view = v;
        target = around(0.5f, 0.5f, 0.25f);
        draw_markers();
        int marked = 0;
        for (int k = 0; k < 76800; ++k) {
            marked += mandel_rgb.channels[3 * k] == 255;
        }
        EXPECT_EQ(marked, 0);
    }
}

TEST(InFrame, Bounds) {
    frame_width = 320;
    frame_height = 240;
    const int cases[][3] = {{-1, 0, 0},
                            {320, 0, 0},
                            {0, 240, 0},
                            {0, -1, 0},
                            {0, 0, 1},
                            {319, 239, 1},
                            {-2147483647 - 1, 5, 0},
                            {5, 2147483647, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(in_frame(c[0], c[1]), c[2]) << c[0] << "," << c[1];
    }
}

} // namespace
