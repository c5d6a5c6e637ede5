// View state after start-up, Esc in both modes, and re-initialisation.
#include "tests/core/core_fixture.h"

namespace {

using ViewTest = CoreTest;

void expect_start_values() {
    EXPECT_TRUE(same_rect(view, home_view));
    EXPECT_TRUE(same_rect(target, home_view));
    EXPECT_TRUE(same_rect(prev_view, ViewRect{10.0f, -10.0f, 8.0f, -8.0f}));
    EXPECT_EQ(step_x, 0.03125);
    EXPECT_EQ(step_y, 8.0 / 240.0);
    EXPECT_EQ(frame_width, 320);
    EXPECT_EQ(frame_height, 240);
    EXPECT_EQ(autopilot_on, 1);
    EXPECT_EQ(circle_bailout, 1);
    EXPECT_EQ(show_markers, 0);
    EXPECT_EQ(target_depth, 0);
}

TEST_F(ViewTest, StartUpValues) {
    expect_start_values();
    EXPECT_EQ(palette_index, 0);
    EXPECT_EQ(autopilot_request + bailout_request + palette_request + markers_request, 0);
    EXPECT_EQ(random_state, 12345u); // seeded with the (fixed) calendar time
}

TEST_F(ViewTest, EscWithAutopilotOnResetsOnlyTargetAndStack) {
    view = ViewRect{1.0f, -1.0f, 0.5f, -0.5f};
    prev_view = ViewRect{1.5f, -1.5f, 0.7f, -0.7f};
    target = ViewRect{0.1f, 0.0f, 0.1f, 0.0f};
    target_depth = 3;
    step_x = 0.25;
    circle_bailout = 0;
    show_markers = 1;
    palette_index = 4;
    const uint32_t state_before = random_state;
    const int16_t first_count = mandel_counts.values[0] = 77;

    home_reset();

    EXPECT_TRUE(same_rect(target, home_view));
    EXPECT_EQ(target_depth, 0);
    EXPECT_TRUE(same_rect(view, ViewRect{1.0f, -1.0f, 0.5f, -0.5f}));
    EXPECT_TRUE(same_rect(prev_view, ViewRect{1.5f, -1.5f, 0.7f, -0.7f}));
    EXPECT_EQ(step_x, 0.25);
    EXPECT_EQ(circle_bailout, 0);
    EXPECT_EQ(show_markers, 1);
    EXPECT_EQ(palette_index, 4);
    EXPECT_EQ(random_state, state_before);
    EXPECT_EQ(mandel_counts.values[0], first_count); // nothing rendered
}

TEST_F(ViewTest, EscInManualModeReinitialisesAndRendersHome) {
    autopilot_on = 0;
    view = ViewRect{1.0f, -1.0f, 0.5f, -0.5f};
    target_depth = 2;
    circle_bailout = 0;
    show_markers = 1;
    palette_index = 3;
    palette_request = 1;
    fix_calendar_time(999);

    home_reset();

    expect_start_values();
    EXPECT_EQ(palette_index, 4); // the pending request is consumed by the reset's render
    EXPECT_EQ(palette_request, 0);
    EXPECT_EQ(random_state, 999u);
    // The count frame now holds the home view (the first entry is the
    // top-left pixel, kernel row 239).
    EXPECT_EQ(mandel_counts.values[0], mandel_escape(0, 239));
    EXPECT_EQ(mandel_counts.values[120 * 320 + 160], mandel_escape(160, 119));
}

TEST_F(ViewTest, TwoEscPressesFromManualModeTakeBothBranches) {
    autopilot_on = 0;
    view_reset();
    EXPECT_EQ(autopilot_on, 1);
    target = ViewRect{0.5f, 0.25f, 0.5f, 0.25f};
    target_depth = 1;
    view = ViewRect{2.0f, -2.0f, 1.0f, -1.0f};
    view_reset();
    EXPECT_TRUE(same_rect(target, home_view));
    EXPECT_EQ(target_depth, 0);
    EXPECT_TRUE(same_rect(view, ViewRect{2.0f, -2.0f, 1.0f, -1.0f}));
}

TEST_F(ViewTest, ReinitialisationKeepsTheFramesAndTheirContents) {
    const int16_t *counts = mandel_counts.values;
    const int16_t *rgb = mandel_rgb.channels;
    const int16_t *julia = julia_counts.values;
    const int16_t *julia_colors = julia_rgb.channels;
    julia_counts.values[5] = 1234;
    for (int i = 0; i < 50; ++i) {
        view_init();
    }
    EXPECT_EQ(mandel_counts.values, counts);
    EXPECT_EQ(mandel_rgb.channels, rgb);
    EXPECT_EQ(julia_counts.values, julia);
    EXPECT_EQ(julia_rgb.channels, julia_colors);
    EXPECT_EQ(julia_counts.values[5], 1234);
    EXPECT_EQ(frame_width * frame_height, 76800);
}

TEST_F(ViewTest, InitLeavesAutopilotMemoryAndPaletteAlone) {
    last_step_x = 0.5f;
    last_step_y = 0.25f;
    stuck_ticks = 17;
    palette_index = 2;
    target_stack[3] = ViewRect{1.0f, 2.0f, 3.0f, 4.0f};
    view_init();
    EXPECT_EQ(last_step_x, 0.5f);
    EXPECT_EQ(last_step_y, 0.25f);
    EXPECT_EQ(stuck_ticks, 17);
    EXPECT_EQ(palette_index, 2);
    EXPECT_TRUE(same_rect(target_stack[3], ViewRect{1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST_F(ViewTest, AccessorsShareFramesAndCopyRects) {
    EXPECT_EQ(get_mandel_rgb().channels, mandel_rgb.channels);
    EXPECT_EQ(get_julia_rgb().channels, julia_rgb.channels);
    ViewRect v = copy_view();
    v.left = 99.0f;
    EXPECT_NE(v.left, view.left);
    EXPECT_EQ(view.left, -5.0f);
    EXPECT_TRUE(same_rect(copy_target(), home_view));
}

TEST(RandomGenerator, LinearCongruentialDraws) {
    random_seed(0);
    EXPECT_EQ(random_draw(), 0);     // state 12345 >> 16 = 0
    EXPECT_EQ(random_draw(), 21468); // state 3554416254
    random_seed(1);
    EXPECT_EQ(random_draw(), 16838); // state 1103527590
    for (int i = 0; i < 1000; ++i) {
        const int r = random_draw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

} // namespace

TEST(CalendarTimeText, TakesDigitsWithLeadingZerosUpTo2To32Minus1) {
    struct Case {
        const char *text;
        int accepted;
        uint32_t seconds;
    };
    const Case cases[] = {
        {"0", 1, 0u},
        {"4294967295", 1, 4294967295u},
        {"0000000007", 1, 7u},
        {"4294967296", 0, 0u},
        {"00000000007", 1, 7u},
        {"", 0, 0u},
        {"0000000000004294967295", 1, 4294967295u},
        {"0000000000004294967296", 0, 0u},
        {"99999999999999999999999", 0, 0u},
        {"12x", 0, 0u},
        {"-1", 0, 0u},
        {"+1", 0, 0u},
        {" 1", 0, 0u},
        {nullptr, 0, 0u},
    };
    for (const Case &c : cases) {
        uint32_t seconds = 99u;
        EXPECT_EQ(parse_calendar_time(c.text, &seconds), c.accepted)
            << (c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(seconds, c.accepted ? c.seconds : 99u);
    }
}
