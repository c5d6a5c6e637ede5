// The script command that gives a message the window procedure received, for
// the recordings of a session (the desktop's --record, the page's Share).
#pragma once

#include "script/command.h"

#include <windows.h>

#include <cstdint>

// Sets *command to the command that sends the message and returns 1; returns
// 0 for a message a script does not send (paints, and what no host sends).
// A size message gives the window's outer size, as the program stores it.
int message_command(const MSG *msg, ScriptCommand *command);

// The calendar times a recording has taken in: the view initialisations'
// count of reads when it last looked, and the last `time` it wrote.
struct CalendarTimes {
    uint64_t reads_seen;
    int time_written;
    uint32_t written_time;
};

// Sets *command to a `time` line for a calendar time read since the last
// look and returns 1, unless the last one written says it already (0).
int calendar_time_command(CalendarTimes *times, ScriptCommand *command);
