// The mouse buttons: click conversion, recentering and the autopilot request.
#include "tests/shell/shell_fixture.h"

// Checks how a mouse press becomes a change of state. The Click rows run through click_position
// alone; the ShellTest cases send whole button messages through window_proc and compare the logged
// calls with the state left behind. A left press recenters the view and ticks at once, while a
// right press leaves a request for the next tick.
struct Click {
    unsigned mouse_x;
    unsigned mouse_y;
    int width;
    int height;
    int converts;
    double x;
    double y;
};

// The rows follow x = mouse_x * 320 / width and y = 240 - mouse_y * 240 / height: (320, 120) in
// 640x480 gives 160 and 240 - 60 = 180. The fraction is dropped after the subtraction, so 240 -
// 30.88.. gives 209, not 210.
TEST(ClickPosition, ConvertsClientPositionsInTheOuterSize) {
    const Click clicks[] = {
        {320, 120, 640, 480, 1, 160.0, 180.0},
        {0, 0, 640, 480, 1, 0.0, 240.0}, // the top row is 240, one past the last row
        {0, 0, 320, 240, 1, 0.0, 240.0},
        {319, 239, 320, 240, 1, 319.0, 1.0},
        {100, 100, 333, 777, 1, 96.0, 209.0}, // truncated toward zero: 96.09.., 209.11..
        {10, 300, 320, 240, 1, 10.0, -60.0},  // below the window: counts on downward
        {65535, 65535, 1, 1, 1, 20971200.0, -15728160.0},
        // Before the first WM_SIZE there is no size to convert in.
        {10, 10, 0, 480, 0, -1.0, -1.0},
        {10, 10, 640, 0, 0, -1.0, -1.0},
        {0, 0, 0, 0, 0, -1.0, -1.0},
    };
    for (const Click &click : clicks) {
        // No converting row expects -1, so a refused conversion is seen to leave both outputs
        // untouched.
        double x = -1.0;
        double y = -1.0;
        const int converts = click_position(MAKELPARAM(click.mouse_x, click.mouse_y), click.width,
                                            click.height, &x, &y);
        EXPECT_EQ(converts, click.converts) << click.mouse_x << "," << click.mouse_y;
        EXPECT_EQ(x, click.x) << click.mouse_x << "," << click.mouse_y;
        EXPECT_EQ(y, click.y) << click.mouse_x << "," << click.mouse_y;
    }
}

TEST_F(ShellTest, LeftClickRecentersOnTheClickedPixelThenTicks) {
    const ViewRect start = {1.5f, -0.5f, 0.75f, -0.25f};
    enter_manual_mode(start);
    recenter_at(160.0, 180.0);
    const ViewRect expected = view;

    left_click_in_manual_mode(start, 640, 480, 320, 120);
    EXPECT_TRUE(same_rect(view, expected));
}

TEST_F(ShellTest, LeftClickBeforeTheFirstSizeOnlyTicks) {
    const ViewRect start = {1.5f, -0.5f, 0.75f, -0.25f};
    left_click_in_manual_mode(start, 0, 0, 5, 5);
    EXPECT_TRUE(same_rect(view, start));
}

TEST_F(ShellTest, RightClickFlipsTheRequestWithoutTicking) {
    EXPECT_EQ(send(WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1)), 0);
    EXPECT_TRUE(fake_calls.empty());
    EXPECT_EQ(autopilot_request, 1);
    send(WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(autopilot_request, 0); // two presses in one interval cancel out
    // The tick finds no request pending, so the autopilot stays on.
    send(WM_TIMER, 1);
    EXPECT_EQ(autopilot_on, 1);
}
