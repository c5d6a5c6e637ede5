// Manual pan, zoom and recenter to the exact float, and the mode requests.
#include "tests/core/core_fixture.h"

#include <cmath>

namespace {

class NavigationTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        autopilot_on = 0;
    }
};

struct PanZoomCase {
    const char *name;
    int vertical;
    int horizontal;
    int zoom;
    ViewRect expected;
};

TEST_F(NavigationTest, PanZoomFromHomeView) {
    const PanZoomCase cases[] = {
        {"zoom in", 0, 0, -1, {4.0f, -4.0f, 3.2f, -3.2f}},
        {"zoom out", 0, 0, 1, {6.0f, -6.0f, 4.8f, -4.8f}},
        {"pan right", 0, 1, 0, {6.0f, -4.0f, 4.0f, -4.0f}},
        {"pan left", 0, -1, 0, {4.0f, -6.0f, 4.0f, -4.0f}},
        {"pan up", 1, 0, 0, {5.0f, -5.0f, 4.8f, -3.2f}},
        {"pan down", -1, 0, 0, {5.0f, -5.0f, 3.2f, -4.8f}},
        // Each edge is rounded after the pan and again after the zoom.
        {"up, right and out",
         1,
         1,
         1,
         {static_cast<float>(6.0f + 1.0f), static_cast<float>(-4.0f - 1.0f),
          static_cast<float>(4.8f + 0.8f), static_cast<float>(-3.2f - 0.8f)}},
    };
    for (const PanZoomCase &c : cases) {
        view = home_view;
        pan_zoom(c.vertical, c.horizontal, c.zoom);
        EXPECT_TRUE(same_rect(view, c.expected)) << c.name;
        EXPECT_TRUE(same_rect(prev_view, view)) << c.name;
    }
}

TEST_F(NavigationTest, ZoomInThenOutIsNotTheHomeView) {
    pan_zoom(0, 0, -1);
    pan_zoom(0, 0, 1);
    EXPECT_EQ(view.right, 4.8f);
    EXPECT_EQ(view.left, -4.8f);
    EXPECT_EQ(static_cast<double>(view.top), 3.8400001525878906);
    EXPECT_EQ(static_cast<double>(view.bottom), -3.8400001525878906);
    EXPECT_EQ(std::nextafter(3.84f, 5.0f), view.top); // one float step beyond 3.84
}

TEST_F(NavigationTest, AutopilotOnIgnoresManualCommands) {
    autopilot_on = 1;
    const ViewRect before_prev = prev_view;
    pan_zoom(1, 1, -1);
    recenter_at(0.0, 0.0);
    EXPECT_TRUE(same_rect(view, home_view));
    EXPECT_TRUE(same_rect(prev_view, before_prev));
}

TEST_F(NavigationTest, ZoomingInStopsAtTheSinglePrecisionLimit) {
    view = ViewRect{-0.7436f + 1e-3f, -0.7436f - 1e-3f, 0.1318f + 1e-3f, 0.1318f - 1e-3f};
    float last_width = view.right - view.left;
    for (int i = 0; i < 200; ++i) {
        pan_zoom(0, 0, -1);
        ASSERT_GT(view.right, view.left);
        ASSERT_GT(view.top, view.bottom);
        last_width = view.right - view.left;
    }
    // A few float spacings wide, and stable.
    EXPECT_LT(last_width, 1e-5f);
    const ViewRect settled = view;
    pan_zoom(0, 0, -1);
    EXPECT_TRUE(same_rect(view, settled));
}

TEST_F(NavigationTest, ZoomingOutEndsInInfinitiesAndNaNsWithoutHarm) {
    for (int i = 0; i < 600; ++i) {
        pan_zoom(0, 0, 1);
    }
    EXPECT_TRUE(std::isnan(view.right) || std::isinf(view.right));
}

TEST_F(NavigationTest, Recenter) {
    recenter_at(160.0, 120.0);
    EXPECT_TRUE(same_rect(view, home_view));

    recenter_at(0.0, 0.0); // center moves to the old bottom-left corner
    EXPECT_TRUE(same_rect(view, ViewRect{0.0f, -10.0f, 0.0f, -8.0f}));

    view = home_view;
    recenter_at(240.0, 180.0); // three quarters of the way: center (2.5, 2)
    EXPECT_TRUE(same_rect(view, ViewRect{7.5f, -2.5f, 6.0f, -2.0f}));
    EXPECT_TRUE(same_rect(prev_view, ViewRect{10.0f, -10.0f, 8.0f, -8.0f})); // untouched
    EXPECT_EQ(step_x, 0.03125);                                              // untouched
}

TEST_F(NavigationTest, RecenterRoundsTheFractionAndOffsetToSingle) {
    view = ViewRect{1.0f, -1.0f, 1.0f, -1.0f};
    recenter_at(1.0, 1.0);
    const double w = 2.0;
    const float u = static_cast<float>(1.0 / 320);
    const float dx = static_cast<float>(w * (u - 0.5));
    const float v = static_cast<float>(1.0 / 240);
    const float dy = static_cast<float>(w * (v - 0.5));
    EXPECT_EQ(view.right, static_cast<float>((0.0 + dx) + 1.0));
    EXPECT_EQ(view.left, static_cast<float>((0.0 + dx) - 1.0));
    EXPECT_EQ(view.top, static_cast<float>((0.0 + dy) + 1.0));
    EXPECT_EQ(view.bottom, static_cast<float>((0.0 + dy) - 1.0));
}

TEST_F(NavigationTest, RequestsFlipOrSet) {
    toggle_autopilot_request();
    toggle_bailout_request();
    toggle_markers_request();
    request_next_palette();
    EXPECT_EQ(autopilot_request, 1);
    EXPECT_EQ(bailout_request, 1);
    EXPECT_EQ(markers_request, 1);
    EXPECT_EQ(palette_request, 1);
    toggle_autopilot_request();
    toggle_bailout_request();
    toggle_markers_request();
    request_next_palette();
    EXPECT_EQ(autopilot_request, 0);
    EXPECT_EQ(bailout_request, 0);
    EXPECT_EQ(markers_request, 0);
    EXPECT_EQ(palette_request, 1);
}

} // namespace
