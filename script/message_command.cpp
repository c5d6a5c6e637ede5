// The script line of a message the window procedure received: what a
// recording writes for it.
#include "script/message_command.h"

#include "view/random.h"
#include "winapi/host.h"

int message_command(const MSG *msg, ScriptCommand *command) {
    *command = ScriptCommand{ScriptVerb::close, {0, 0}, ""};
    switch (msg->message) {
    case WM_TIMER:
        command->verb = ScriptVerb::timer;
        command->numbers[0] = 1;
        return 1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        command->verb = msg->message == WM_KEYDOWN ? ScriptVerb::key : ScriptVerb::syskey;
        command->numbers[0] = static_cast<long long>(msg->wParam);
        return msg->wParam <= 255;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        command->verb = msg->message == WM_LBUTTONDOWN ? ScriptVerb::lclick : ScriptVerb::rclick;
        command->numbers[0] = LOWORD(msg->lParam);
        command->numbers[1] = HIWORD(msg->lParam);
        return 1;
    case WM_SIZE: {
        // What the program stores: the outer size.
        RECT rect;
        GetWindowRect(msg->hwnd, &rect);
        command->verb = ScriptVerb::size;
        command->numbers[0] = rect.right - rect.left;
        command->numbers[1] = rect.bottom - rect.top;
        return command->numbers[0] >= 1 && command->numbers[0] <= 65535 &&
               command->numbers[1] >= 1 && command->numbers[1] <= 65535;
    }
    case WM_CLOSE:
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
    *command = ScriptCommand{ScriptVerb::time, {seconds, 0}, ""};
    return 1;
}
