// The view's moves: deep zooms and back come home, pans undo, and the zoom
// and the point under the pointer show as the status line has them.
#include "deep/location_moves.h"

#include <gtest/gtest.h>

namespace {

std::string without_trailing_zeros(std::string text) {
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

DeepLocation seahorse() {
    return {"-0.743643887037151", "0.131825904205330", "1000", 3000};
}

TEST(ViewMoves, WheelNotchesTo1e300AndBackComeHome) {
    // As the window takes steps about one point: each from where they
    // started, by the quarters so far. Past 1e300 the centre has the depth's
    // digits; back at 0 quarters it is the start, digit for digit.
    const DeepLocation start = seahorse();
    const int height = 600;
    DeepLocation at = start;
    long quarters = 2;
    DeepZoom zoom;
    for (; deep_zoom_parse(at.zoom, &zoom) && zoom.exponent10 < 300; quarters += 2) {
        const DeepLocation next = deep_location_zoomed(start, height, 217.5, -101.5,
                                                       deep_zoom_by_quarters(start.zoom, quarters));
        ASSERT_NE(next.re, at.re) << quarters;
        at = next;
    }
    EXPECT_GT(at.re.size(), 300u) << at.re;
    EXPECT_GT(at.im.size(), 300u) << at.im;
    const DeepLocation home =
        deep_location_zoomed(start, height, 217.5, -101.5, deep_zoom_by_quarters(start.zoom, 0));
    EXPECT_EQ(home.zoom, start.zoom);
    EXPECT_EQ(home.re, start.re);
    EXPECT_EQ(home.im, start.im);
}

TEST(ViewMoves, PansUndoAndCentredZoomsKeepTheCentreAsWritten) {
    const struct {
        const char *what;
        DeepLocation from;
    } cases[] = {
        {"seahorse", seahorse()},
        {"1e157", {"-1.99999999913827011875827476290869498831", "0", "2.56e157", 10000}},
        {"whole set", {"-0.75", "0", "1", 1000}},
    };
    for (const auto &c : cases) {
        const DeepLocation moved = deep_location_panned(c.from, 720, 33.0, -17.0);
        EXPECT_NE(moved.re, c.from.re) << c.what;
        // Back at the same number, its trailing zeros written or not.
        const DeepLocation back = deep_location_panned(moved, 720, -33.0, 17.0);
        EXPECT_EQ(back.re, without_trailing_zeros(c.from.re)) << c.what;
        EXPECT_EQ(back.im, without_trailing_zeros(c.from.im)) << c.what;
        const DeepLocation zoomed =
            deep_location_zoomed(c.from, 720, 0.0, 0.0, deep_zoom_by_quarters(c.from.zoom, 4));
        EXPECT_EQ(zoomed.re, c.from.re) << c.what;
        EXPECT_EQ(zoomed.im, c.from.im) << c.what;
    }
}

TEST(ViewMoves, ZoomTextsByQuartersAndAsShown) {
    EXPECT_EQ(deep_zoom_by_quarters("1", 4), "2");
    EXPECT_EQ(deep_zoom_by_quarters("1", -4), "5e-1");
    EXPECT_EQ(deep_zoom_by_quarters("2.56e157", 0), "2.56e157");
    EXPECT_EQ(deep_zoom_by_quarters("1000", 2), "1.414213562373095e3");
    const struct {
        const char *zoom;
        const char *shown;
    } cases[] = {
        {"1", "1.00e0"},         {"2.56e157", "2.56e157"}, {"9.996e5", "1.00e6"},
        {"0.001234", "1.23e-3"}, {"123456", "1.23e5"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(deep_zoom_short(c.zoom), c.shown) << c.zoom;
    }
}

TEST(ViewMoves, PointsAsShown) {
    // Digits to the pixel; deep down the head and the tail of each decimal.
    const DeepLocation whole{"-0.75", "0", "1", 1000};
    EXPECT_EQ(deep_point_shown(whole, 300, 0.5, -0.5), "-0.74 +0.01 i");
    EXPECT_EQ(deep_point_shown(whole, 300, 100.5, 0.5), "0.59 -0.01 i");
    const DeepLocation deep{"-1.99999999913827011875827476290869498831", "0", "2.56e157", 10000};
    const std::string shown = deep_point_shown(deep, 720, 10.5, 20.5);
    EXPECT_EQ(shown.substr(0, 14), "-1.99999999\xe2\x80\xa6") << shown;
    EXPECT_EQ(shown.size(), 2 * (22 + 3) + 3) << shown;
}

} // namespace
