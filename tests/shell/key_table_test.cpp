// The key table: which codes are bound, which tick, and what each key does.
#include "tests/shell/shell_fixture.h"

#include <set>

static const std::set<int> bound_codes = {27, 32, 37, 38, 39, 40, 65, 67, 68, 70,
                                          72, 74, 75, 76, 81, 83, 84, 88, 90};
static const std::set<int> silent_codes = {68, 81}; // D and Q run no tick

TEST(KeyTable, BindsExactlyTheCommandKeysAndTheirTicks) {
    for (int code = 0; code <= 300; ++code) {
        const KeyBinding *binding = find_key_binding(static_cast<WPARAM>(code));
        ASSERT_EQ(binding != nullptr, bound_codes.count(code) == 1) << "code " << code;
        if (binding != nullptr) {
            EXPECT_EQ(binding->runs_tick, silent_codes.count(code) == 0 ? 1 : 0) << "code " << code;
        }
    }
    EXPECT_EQ(find_key_binding(~WPARAM{0}), nullptr);
}

TEST_F(ShellTest, UnboundKeysDoNothingAndRunNoTick) {
    const ViewRect before = view;
    // Enter, F1, B, the digits, both neighbours of the table and far outside it.
    for (int code : {13, 112, 66, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 26, 91, 0, 255}) {
        EXPECT_EQ(send(WM_KEYDOWN, static_cast<WPARAM>(code)), 0);
        EXPECT_TRUE(fake_calls.empty()) << "code " << code;
    }
    EXPECT_TRUE(same_rect(view, before));
}

struct PanKey {
    int code;
    int vertical;
    int horizontal;
    int zoom;
};

// Each pan and zoom key in manual mode moves the view as its operation does,
// an auto-repeated press once more, and the tick leaves the view there.
TEST_F(ShellTest, PanAndZoomKeysMoveTheViewLikeTheirOperation) {
    const PanKey keys[] = {{37, 0, -1, 0}, {38, 1, 0, 0},  {39, 0, 1, 0}, {40, -1, 0, 0},
                           {72, 0, -1, 0}, {74, -1, 0, 0}, {75, 1, 0, 0}, {76, 0, 1, 0},
                           {88, 0, 0, 1},  {90, 0, 0, -1}};
    const ViewRect start = {1.5f, -0.5f, 0.75f, -0.25f};
    for (const PanKey &key : keys) {
        enter_manual_mode(start);
        pan_zoom(key.vertical, key.horizontal, key.zoom);
        pan_zoom(key.vertical, key.horizontal, key.zoom);
        const ViewRect expected = view;

        enter_manual_mode(start);
        EXPECT_EQ(send(WM_KEYDOWN, static_cast<WPARAM>(key.code)), 0);
        EXPECT_EQ(fake_calls, tick_calls()) << "code " << key.code;
        send(WM_KEYDOWN, static_cast<WPARAM>(key.code));
        EXPECT_TRUE(same_rect(view, expected)) << "code " << key.code;
    }
}

TEST_F(ShellTest, PanAndZoomKeysStillTickWithTheAutopilotOn) {
    for (int code : {37, 38, 39, 40, 72, 74, 75, 76, 88, 90}) {
        const ViewRect before = prev_view;
        send(WM_KEYDOWN, static_cast<WPARAM>(code));
        EXPECT_EQ(fake_calls, tick_calls()) << "code " << code;
        // The autopilot's step moved on: its previous view is the view before the key.
        EXPECT_FALSE(same_rect(prev_view, before)) << "code " << code;
    }
}

TEST_F(ShellTest, RequestKeysTakeEffectBeforeTheNextPicture) {
    for (int code : {'A', ' '}) {
        const int before = autopilot_on;
        send(WM_KEYDOWN, static_cast<WPARAM>(code));
        EXPECT_EQ(autopilot_on, 1 - before) << "code " << code;
        EXPECT_EQ(autopilot_request, 0);
    }
    send(WM_KEYDOWN, 'C');
    EXPECT_EQ(palette_index, 1);
    send(WM_KEYDOWN, 'S');
    EXPECT_EQ(circle_bailout, 0);
    send(WM_KEYDOWN, 'T');
    EXPECT_EQ(show_markers, 1);
    send(WM_KEYDOWN, 'F');
    EXPECT_EQ(show_julia, 1);
    EXPECT_TRUE(ran_tick());
    send(WM_KEYDOWN, 'F');
    EXPECT_EQ(show_julia, 0);
}

TEST_F(ShellTest, EscWithTheAutopilotOnEmptiesTheStackAndHeadsHome) {
    const ViewRect away = {0.25f, 0.125f, 0.5f, 0.375f};
    view = away;
    prev_view = ViewRect{0.5f, 0.0f, 0.75f, 0.25f};
    target = ViewRect{0.2f, 0.19f, 0.45f, 0.44f};
    target_stack[0] = target;
    target_depth = 1;
    const uint32_t seed = random_state;

    EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE), 0);
    EXPECT_TRUE(ran_tick());
    EXPECT_EQ(autopilot_on, 1);
    EXPECT_TRUE(same_rect(target, home_view));
    EXPECT_EQ(target_depth, 0);
    EXPECT_EQ(random_state, seed); // not re-seeded
    // The tick glided every edge a step toward the home view.
    EXPECT_GT(view.right, away.right);
    EXPECT_LT(view.left, away.left);
    EXPECT_GT(view.top, away.top);
    EXPECT_LT(view.bottom, away.bottom);
}

TEST_F(ShellTest, EscInManualModeReinitialisesToTheHomeView) {
    enter_manual_mode(ViewRect{0.25f, 0.125f, 0.5f, 0.375f});
    circle_bailout = 0;
    show_markers = 1;
    palette_index = 3;
    show_julia = 1;
    // A pending request is consumed by the Esc's own tick: the autopilot,
    // switched on again by the reset, is off again before it moves.
    toggle_autopilot_request();
    EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE), 0);
    EXPECT_TRUE(ran_tick());
    EXPECT_TRUE(same_rect(view, home_view));
    EXPECT_EQ(autopilot_on, 0);
    EXPECT_EQ(circle_bailout, 1);
    EXPECT_EQ(show_markers, 0);
    EXPECT_EQ(palette_index, 3);
    EXPECT_EQ(show_julia, 1);
    EXPECT_EQ(step_x, 0.03125);

    // Without a request the reset switches the autopilot back on.
    enter_manual_mode(ViewRect{0.25f, 0.125f, 0.5f, 0.375f});
    send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(autopilot_on, 1);
    EXPECT_TRUE(same_rect(prev_view, home_view)); // the step moved from home
}

TEST_F(ShellTest, DStopsTheTimerAroundTheBoxAndRunsNoTick) {
    EXPECT_EQ(send(WM_KEYDOWN, 'D'), 0);
    const std::vector<std::string> expected = {"KillTimer 1", "MessageBoxA 0 Coordinates",
                                               "SetTimer 1 120 0", "Sleep 500"};
    EXPECT_EQ(fake_calls, expected);
    EXPECT_EQ(fake_timer_armed_in_box, 0);
    EXPECT_EQ(fake_timer_armed, 1);
    char text[coordinates_text_size];
    format_coordinates(view, target, text, sizeof text);
    EXPECT_EQ(fake_box_text, text);
}
