// Files a program has begun and not finished. Each is created under a
// temporary name and takes its own name only once complete; until then its
// temporary name is on a list, and when SIGTERM, SIGINT or SIGHUP ends the
// program the files on the list are removed first. The list is kept under a
// lock that creating, naming and removing hold, so a signal finds every file
// either on the list or named, never between the two.
#pragma once

#include <string>

// Call at the start of main, before any other thread exists: SIGTERM,
// SIGINT, SIGHUP and SIGPIPE (those not ignored already) are blocked in every
// thread and taken by one that waits for them, removes the unfinished files
// and ends the process by the same signal, as the signal itself would have
// ended it. SIGXFSZ is ignored, so a write past the file-size limit fails
// with EFBIG and is reported as a failed write.
void remove_unfinished_files_on_signals();

// The SIGPIPE of a write to a pipe no one reads any more is the writing
// thread's own, so it stays pending there and the write fails with EPIPE
// instead: the writer then calls this, which removes the unfinished files and
// ends the process by SIGPIPE, as the write would have. Where SIGPIPE is not
// taken here (ignored from the start) it returns, and the failure is the
// writer's to report.
void end_on_broken_pipe();

// Creates a new empty file in folder ("" for the current one) under a short
// hidden name (".zephyrquill-XXXXXX", so any name that fits the folder has a
// temporary that fits too), with the permissions a new file gets, and puts
// it on the list. Returns its descriptor with *temporary set, or -1 with
// errno set.
int create_unfinished_file(const std::string &folder, std::string *temporary);

// Renames the finished file over name and takes it off the list. Returns 0,
// or the error number (the file stays on the list).
int name_finished_file(const std::string &temporary, const std::string &name);

// Removes the unfinished file and takes it off the list.
void remove_unfinished_file(const std::string &temporary);
