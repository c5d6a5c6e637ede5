// The frame renderers: color schemes, the request step, pixel order, and
// rendering degenerate views.
#include "tests/core/core_fixture.h"

#include <limits>

namespace {

using RenderTest = CoreTest;

struct SchemeCase {
    int scheme;
    int e;
    int red;
    int green;
    int blue;
};

TEST(ColorSchemes, MandelbrotAndJuliaValues) {
    const SchemeCase cases[] = {
        {0, 1, 2, 18, 20},
        {1, 1, 126, 254, 2},
        {2, 1, 2, 254, 0},
        {3, 1, 127, 2, 130},
        {4, 1, 127, 2, 254},
        {5, 1, 4, 4, 4},
        {0, 100, 0, 16, 16},
        {1, 100, 72, 56, 0},
        {2, 100, 200, 56, 56},
        {3, 100, 28, 200, 328},
        {4, 100, 28, 200, 56},
        {5, 100, 400, 400, 400},
        {0, 256, 0, 16, 16},
        {1, 256, 0, -256, 0},
        {2, 256, 512, -256, 256},
        {3, 256, 0, 0, 640},
        {4, 256, 0, 0, -256},
        {5, 256, 1024, 1024, 1024},
        // Julia frame: stored value 8 x count. At the cap (2048) not inside...
        {1, 2048, 3968, -3840, 0},
        {3, 2048, -1920, 0, 4224},
        // ...while a count of 32 (stored 256) is.
        {1, 256, 0, -256, 0},
        // Above 256, scheme 0 reduces to v mod 256.
        {0, 200, 144, 160, 304},
    };
    for (const SchemeCase &c : cases) {
        int16_t rgb[3] = {};
        scheme_color(c.scheme, c.e, rgb);
        EXPECT_EQ(rgb[0], c.red) << "scheme " << c.scheme << " e " << c.e;
        EXPECT_EQ(rgb[1], c.green) << "scheme " << c.scheme << " e " << c.e;
        EXPECT_EQ(rgb[2], c.blue) << "scheme " << c.scheme << " e " << c.e;
    }
}

TEST(ColorSchemes, JuliaCountOf32IsInside) {
    for (int scheme : {1, 3, 4}) {
        int16_t at_32[3] = {};
        int16_t at_cap[3] = {};
        scheme_color(scheme, 8 * 32, at_32);
        scheme_color(scheme, 8 * 256, at_cap);
        EXPECT_EQ(at_32[0], 0) << scheme;
        EXPECT_NE(at_cap[0], 0) << scheme;
    }
}

TEST_F(RenderTest, RequestStepOrderAndWrap) {
    palette_index = 5;
    palette_request = 1;
    bailout_request = 1;
    markers_request = 1;
    render_mandel();
    EXPECT_EQ(palette_index, 0);
    EXPECT_EQ(circle_bailout, 0);
    EXPECT_EQ(show_markers, 1);
    EXPECT_EQ(palette_request + bailout_request + markers_request, 0);
    // The frame was rendered with the new stopping rule and scheme.
    EXPECT_EQ(mandel_counts.values[0], mandel_escape(0, 239));
    int16_t rgb[3];
    scheme_color(0, mandel_counts.values[1], rgb);
    EXPECT_EQ(mandel_rgb.channels[3], rgb[0]);
}

TEST_F(RenderTest, JuliaRenderConsumesRequestsFirst) {
    palette_request = 1;
    bailout_request = 1;
    render_julia();
    EXPECT_EQ(palette_index, 1);
    EXPECT_EQ(circle_bailout, 0);
    render_mandel(); // finds nothing pending
    EXPECT_EQ(palette_index, 1);
    EXPECT_EQ(circle_bailout, 0);
    int16_t rgb[3];
    scheme_color(1, julia_counts.values[0], rgb);
    EXPECT_EQ(julia_rgb.channels[0], rgb[0]);
    EXPECT_EQ(julia_rgb.channels[1], rgb[1]);
    EXPECT_EQ(julia_rgb.channels[2], rgb[2]);
}

TEST_F(RenderTest, FramesRunFromTopLeftRowByRow) {
    view = ViewRect{0.5f, -2.0f, 1.2f, -1.2f};
    step_x = 2.5 / 320;
    step_y = 2.4 / 240;
    render_mandel();
    render_julia();
    const float cr = static_cast<float>((0.5 + -2.0) * 0.5);
    const float ci = static_cast<float>((1.2f + -1.2f) * 0.5);
    const int pixels[][2] = {{0, 0}, {319, 0}, {0, 1}, {160, 120}, {319, 239}, {37, 211}};
    for (const auto &p : pixels) {
        const int column = p[0];
        const int storage_row = p[1];
        const int k = storage_row * 320 + column;
        EXPECT_EQ(mandel_counts.values[k], mandel_escape(column, 239 - storage_row));
        EXPECT_EQ(julia_counts.values[k], julia_escape(column, 239 - storage_row, cr, ci));
        int16_t rgb[3];
        scheme_color(0, mandel_counts.values[k], rgb);
        EXPECT_EQ(mandel_rgb.channels[3 * k + 2], rgb[2]);
    }
}

TEST_F(RenderTest, HomeViewGolden) {
    // The home view's center row: the point 0 is sampled at column 160 of
    // storage row 119 and lies inside the set.
    render_mandel();
    EXPECT_EQ(mandel_counts.values[119 * 320 + 160], 256);
    EXPECT_EQ(mandel_counts.values[0], 2); // corner (-5, 4 - 8/240) is far outside
    uint64_t sum = 0;
    for (int i = 0; i < 76800; ++i) {
        sum += static_cast<uint64_t>(mandel_counts.values[i]);
    }
    // Frozen from the literal kernels; any change of rounding moves it.
    EXPECT_EQ(sum, 560235u);
}

TEST_F(RenderTest, DegenerateViewsRenderWithoutHarm) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ViewRect views[] = {{0.0f, 0.0f, 0.0f, 0.0f},
                              {inf, -inf, inf, -inf},
                              {nan, nan, nan, nan},
                              {-inf, inf, 1.0f, -1.0f}};
    show_markers = 1;
    target_depth = 2;
    for (const ViewRect &v : views) {
        view = v;
        target = v;
        step_x = (static_cast<double>(v.right) - v.left) / 320;
        step_y = (static_cast<double>(v.top) - v.bottom) / 240;
        render_mandel();
        render_julia();
        for (int i = 0; i < 76800; i += 997) {
            ASSERT_GE(mandel_counts.values[i], 1);
            ASSERT_LE(mandel_counts.values[i], 256);
            ASSERT_GE(julia_counts.values[i], 8);
        }
    }
}

} // namespace
