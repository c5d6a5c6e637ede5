// A created main window over the recording stand-in, with the program's
// mode flags back at their start-up values.
#pragma once

#include "tests/shell/fake_winapi.h"
#include "shell/shell.h"
#include "view/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fix_calendar_time(1234567);
        show_julia = 0;
        palette_index = 0;
        autopilot_request = bailout_request = markers_request = palette_request = 0;
        window_width = window_height = 0;
        fake_reset();
        window_proc(fake_window(), WM_CREATE, 0, 0);
        fake_calls.clear();
        fake_pixel_count = 0;
    }

    // Delivers one message; fake_calls then holds what it did.
    LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
        fake_calls.clear();
        return window_proc(fake_window(), message, wparam, lparam);
    }

    // Manual mode at `rect`, with the previous view elsewhere.
    static void enter_manual_mode(ViewRect rect) {
        autopilot_on = 0;
        view = rect;
        prev_view = ViewRect{10.0f, -10.0f, 8.0f, -8.0f};
    }

    // A left click at (x, y) in manual mode at `start`, in a window of the
    // given size (0 x 0 before the first WM_SIZE): it always runs a tick.
    void left_click_in_manual_mode(ViewRect start, int width, int height, unsigned x, unsigned y) {
        enter_manual_mode(start);
        window_width = width;
        window_height = height;
        EXPECT_EQ(send(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y)), 0);
        EXPECT_EQ(fake_calls, tick_calls());
    }

    // A whole tick, timer stopped first and armed again last.
    static const std::vector<std::string> &tick_calls() {
        static const std::vector<std::string> calls = {"KillTimer 1", "SetPixelV",
                                                       "InvalidateRect 0 0", "SetTimer 1 120 0"};
        return calls;
    }

    static bool ran_tick() {
        return std::search(fake_calls.begin(), fake_calls.end(), tick_calls().begin(),
                           tick_calls().end()) != fake_calls.end();
    }
};

inline bool same_rect(ViewRect a, ViewRect b) {
    return a.right == b.right && a.left == b.left && a.top == b.top && a.bottom == b.bottom;
}
