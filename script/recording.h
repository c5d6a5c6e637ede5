// The rules of a recording, written once for every place a session is kept
// (the desktop's --record file, the page's Share): every message the window
// procedure receives through the layer becomes its script line, handed to
// the sink as soon as the message has been handled, so a recording cut off
// anywhere is still a script that replays what came before. Each calendar
// time a view initialisation read is a `time` line before the message whose
// handling read it (the start-up's before the first message).
//
// The first size message (the window's first show) belongs to the start-up,
// which a replay runs itself. The message that ends the session (after it
// the window is gone or the program has asked to quit) is written as a
// comment and the recording stops: it replays to the state the session
// ended in, and the script read after it still runs.
#pragma once

#include "script/message_command.h"

#include <string>

// Where the lines go.
struct RecordingSink {
    // Takes one line, without its newline. Returns 1, or 0 when it cannot:
    // the recording then stops (the sink says why where it must).
    int (*put_line)(void *context, const std::string &line);
    // The recording has stopped, however it did: nothing more comes.
    void (*stopped)(void *context);
    void *context;
};

struct Recording {
    RecordingSink sink;
    int watching;
    int size_messages_seen;
    CalendarTimes calendar_times;
};

// Starts recording into the sink: from here on the recording watches the
// messages. The recording must stay where it is until it has stopped.
void start_recording_into(Recording *recording, RecordingSink sink);

// Stops it (when it has not stopped itself already).
void stop_recording_into(Recording *recording);
