// Recording a session as a script: every message the window procedure
// receives through the layer becomes its script line, written whole and
// flushed as soon as the message has been handled, so a recording cut off
// anywhere is still a script that replays what came before. Each calendar
// time a view initialisation read is written as a `time` line before the
// message whose handling read it (the start-up's before the first message).
//
// The first size message (the window's first show) belongs to the start-up,
// which a replay runs itself. The message that ends the session (after it
// the window is gone or the program has asked to quit) is written as a
// comment: the recording replays to the state the session ended in, and the
// script read after it still runs.
#pragma once

#include <string>

// Creates (or empties) the file and starts recording into it. Returns 0
// with *problem saying why when it cannot be created.
int start_recording(const char *path, std::string *problem);

// Stops recording and closes the file. A write that fails stops the
// recording at once, reported on standard error by the program's name.
void stop_recording();
