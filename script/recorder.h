// The desktop's --record: the session as a script in a file, by the rules
// of recording.h, each line written whole and flushed (a file cut off
// anywhere is a script), after a first comment line that says how to replay
// it.
#pragma once

#include <string>

// Creates (or empties) the file and starts recording into it. Returns 0
// with *problem saying why when it cannot be created.
int start_recording(const char *path, std::string *problem);

// Stops recording and closes the file. A write that fails stops the
// recording at once, reported on standard error by the program's name.
void stop_recording();
