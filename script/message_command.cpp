// The script line of a message the window procedure received: what a
// recording writes for it.
#include "script/message_command.h"

#include "script/session_verbs.h"

#include "view/random.h"
#include "winapi/host.h"

int message_command(const MSG *msg, ScriptCommand *command) {
    switch (msg->message) {
    case WM_TIMER:
        *command = session_command(timer_verb, 1);
        return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        *command = session_command(msg->message == WM_KEYDOWN ? key_verb : syskey_verb,
                                   static_cast<long long>(msg->wParam));
        return msg->wParam <= 255;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        *command = session_command(msg->message == WM_LBUTTONDOWN ? lclick_verb : rclick_verb,
                                   LOWORD(msg->lParam), HIWORD(msg->lParam));
        return 1;
    case WM_SIZE: {
        // What the program stores: the outer size.
        RECT rect;
        GetWindowRect(msg->hwnd, &rect);
        const long long width = rect.right - rect.left;
        const long long height = rect.bottom - rect.top;
        *command = session_command(size_verb, width, height);
        return width >= 1 && width <= 65535 && height >= 1 && height <= 65535;
    }
    case WM_CLOSE:
        *command = session_command(close_verb);
        return 1;
    default:
        return 0;
    }
}

int calendar_time_command(CalendarTimes *times, ScriptCommand *command) {
    if (calendar_time_reads() == times->reads_seen) {
        return 0;
    }
    times->reads_seen = calendar_time_reads();
    const uint32_t seconds = last_calendar_time_read();
    if (times->time_written && seconds == times->written_time) {
        return 0;
    }
    times->written_time = seconds;
    times->time_written = 1;
    *command = session_command(time_verb, seconds);
    return 1;
}
