// P in the window: a poster of the view, written as a PNG with its location,
// rendered on a thread and a pool of its own beside the view's render (the
// two share the processors, and the window never waits for either), with
// its progress in the status line; P again cancels it.
#pragma once

#include "hosts/deep-cli/deep_picture.h"

#include <memory>
#include <string>

struct PosterRun;

// Starts the poster of the order, to `path`; finished(context) is called
// on its thread when it has ended. The reference (may be null) is kept
// until then. Null when no thread could start.
PosterRun *poster_start(const DeepPictureOrder &order,
                        std::shared_ptr<const DeepPrepared> reference, const std::string &path,
                        void (*finished)(void *context), void *context);

// The share of its rows done (0 .. 1).
double poster_progress(const PosterRun *run);

// True once it has ended, with what became of it in *outcome.
bool poster_ended(PosterRun *run, std::string *outcome);

// Cancels it if it still runs, waits for its thread and frees it.
void poster_stop(PosterRun *run);
