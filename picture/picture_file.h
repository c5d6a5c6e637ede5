// Files written whole or not at all.
#pragma once

#include "picture/picture_writer.h"

// Calls produce, which writes every byte of the file to the sink it is given
// and returns 1, or 0 when it could not make them. A regular file, or one
// that does not exist yet, is written under a temporary name in the same
// folder and renamed over its own name once complete, so a write that fails
// midway leaves the old file, or none; anything else (a device, a pipe) is
// written in place. Returns 0, or the error number of what failed (EIO when
// nothing says more).
int write_whole_file(const char *path, int (*produce)(ByteSink sink, void *context), void *context);
