// --threads N: how many threads render large pictures (1 .. 256), by default
// every processor the process may use; and the one pool that renders them.
#pragma once

#include "bands/band_pool.h"
#include "hosts/common/command_line.h"

extern const CommandLineOption threads_option;

// The --threads value, or the processors of the process's CPU affinity.
int large_picture_threads();

// The pool of large_picture_threads() threads, started at the first call;
// null when it could not start.
BandPool *large_picture_pool();
