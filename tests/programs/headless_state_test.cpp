// End to end: the headless program's view as its state and its coordinates
// box show it, after keys, a click and zooms past the float range.
#include "tests/programs/headless_scripts.h"
#include "tests/programs/run_program.h"

#include "view/view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

static std::string json_rect(ViewRect r) {
    char text[200];
    std::snprintf(text, sizeof text, "[%.9g,%.9g,%.9g,%.9g]", static_cast<double>(r.right),
                  static_cast<double>(r.left), static_cast<double>(r.top),
                  static_cast<double>(r.bottom));
    return text;
}

TEST(Headless, CoordinatesBoxAtTheHomeViewShowsTheFiveLinesInOrder) {
    // A pan and its way back leave view == prev_view, so the ticks reset the target home.
    const ProgramRun run =
        run_headless(manual_home + "key Right\nkey Left\nstate\nkey D\nstate\n", 11);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_EQ(lines[0], lines[7]); // D runs no tick
    const std::vector<std::string> box(lines.begin() + 1, lines.begin() + 7);
    const std::vector<std::string> expected = {
        "MessageBoxA Coordinates",
        "|x (-5.000000 to 5.000000); y (-4.000000 to 4.000000)",
        "|center: (0.000000,0.000000); width: 10.000000",
        "|",
        "|target x: (-5.000000 to 5.000000) y: (-4.000000 to4.000000)",
        "|center: (0.000000,0.000000); width: 10.000000",
    };
    EXPECT_EQ(box, expected);
}

TEST(Headless, ClickInAResizedWindowRecentersOnTheStretchedPixel) {
    const ProgramRun run = run_headless(manual_home + "size 640 480\nlclick 320 120\nstate\n", 5);
    ASSERT_EQ(run.status, 0) << run.err;
    view = home_view;
    autopilot_on = 0;
    frame_width = 320;
    frame_height = 240;
    recenter_at(160.0, 180.0);
    EXPECT_EQ(run.out.rfind("state {\"view\":" + json_rect(view) + ",", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\"autopilot_on\":0,"), std::string::npos);
    EXPECT_NE(run.out.find("\"window_width\":640,\"window_height\":480}"), std::string::npos);
}

TEST(Headless, NonFiniteCoordinatesPrintAsStrings) {
    // Zooming out by 1.2 each time passes the float range after about 470 presses.
    std::string script = manual_home;
    for (int i = 0; i < 480; ++i) {
        script += "key X\n";
    }
    const ProgramRun run = run_headless(script + "state\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.find("\"inf\"") != std::string::npos ||
                run.out.find("\"nan\"") != std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("inf,"), std::string::npos); // never a bare number
}
