// The rules of a recording on the real window procedure (the quiet host):
// what is written, in what order, and how it ends, seen by two recordings
// at once, one of whose sinks fails part way.
#include "hosts/quiet/quiet_host.h"
#include "script/recording.h"
#include "shell/shell.h"
#include "view/random.h"
#include "winapi/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Kept {
    std::vector<std::string> lines;
    size_t room; // how many lines the sink takes before it fails
    int stops;
};

static int keep(void *context, const std::string &line) {
    Kept *kept = static_cast<Kept *>(context);
    if (kept->lines.size() == kept->room) {
        return 0;
    }
    kept->lines.push_back(line);
    return 1;
}

static void stopped(void *context) {
    ++static_cast<Kept *>(context)->stops;
}

static void deliver_all() {
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) != 0) {
        DispatchMessageA(&msg);
    }
}

TEST(Recording, WritesTheSessionAndEndsWithTheMessageThatEndedIt) {
    Kept whole = {{}, 100, 0};
    Kept cut = {{}, 2, 0};
    Recording first = {};
    Recording second = {};
    start_recording_into(&first, RecordingSink{keep, stopped, &whole});
    start_recording_into(&second, RecordingSink{keep, stopped, &cut});
    fix_calendar_time(1000);
    // The start-up reads the calendar; its first show's size is its own.
    const HWND window = quiet_window();
    deliver_all();
    post_message(window, WM_TIMER, tick_timer_id, 0);
    post_message(window, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    // With the autopilot stopped, Esc initialises the view, which reads the
    // calendar again: its time comes before it.
    post_message(window, WM_KEYDOWN, VK_SPACE, 0);
    deliver_all();
    fix_calendar_time(2000);
    post_message(window, WM_KEYDOWN, VK_ESCAPE, 0);
    post_message(window, WM_CLOSE, 0, 0);
    post_message(window, WM_KEYDOWN, 'A', 0);
    deliver_all();
    unfix_calendar_time();

    const std::vector<std::string> session = {
        "time 1000",
        "timer",
        "lclick 10 20",
        "key Space",
        "time 2000",
        "key Esc",
        "# close: the session ended here",
    };
    EXPECT_EQ(whole.lines, session);
    EXPECT_EQ(whole.stops, 1);
    EXPECT_EQ(cut.lines, std::vector<std::string>(session.begin(), session.begin() + 2));
    EXPECT_EQ(cut.stops, 1);
    stop_recording_into(&first);
    EXPECT_EQ(whole.stops, 1);
}
