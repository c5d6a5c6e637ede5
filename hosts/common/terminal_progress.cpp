#include "hosts/common/terminal_progress.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Called on whichever pool thread hands rows on, one call at a time, so the
// last per cent shown needs no lock.
void write_progress(void *context, int rows_done, int rows_total) {
    TerminalProgress *progress = static_cast<TerminalProgress *>(context);
    const int percent = rows_total > 0 ? static_cast<int>(100LL * rows_done / rows_total) : 100;
    if (percent == progress->shown) {
        return;
    }
    progress->shown = percent;
    std::fprintf(stderr, "\r%s %3d%%%s", progress->label, percent,
                 rows_done >= rows_total ? "\n" : "");
    std::fflush(stderr);
}

} // namespace

void show_progress_on_terminal(RenderControl *control, TerminalProgress *progress) {
    if (isatty(STDERR_FILENO) != 0) {
        control->progress = write_progress;
        control->progress_context = progress;
    }
}
