// "rendering 37%" on standard error while a large picture renders, when
// standard error is a terminal: the pipeline's progress, shown as users of
// command-line renderers expect it, and nothing in a pipe or a log.
#pragma once

#include "render/band_renderer.h"

struct TerminalProgress {
    const char *label; // "rendering", "poster"
    int shown;         // the last whole per cent written, -1 before the first
};

// Has `control` report to `progress` when standard error is a terminal;
// otherwise leaves it without a progress callback.
void show_progress_on_terminal(RenderControl *control, TerminalProgress *progress);
