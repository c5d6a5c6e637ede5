// What a frame tick and the Esc key (home_reset) do to the engine; the shell
// adds only the timer, the transfer to the display surface and the repaint.
#include "autopilot/autopilot.h"
#include "render/render.h"

static uint64_t ticks_run = 0;

uint64_t engine_ticks_run() {
    return ticks_run;
}

RgbFrame engine_tick(int julia_shown) {
    ++ticks_run;
    autopilot_step();
    RgbFrame shown = get_mandel_rgb();
    if (julia_shown != 0) {
        // Rendered first, so it consumes the pending requests.
        render_julia();
        shown = get_julia_rgb();
    }
    render_mandel();
    return shown;
}

void home_reset() {
    const int reinitialises = autopilot_on == 0;
    view_reset();
    if (reinitialises) {
        // The tick after a reset runs its autopilot step before it renders,
        // and that step searches mandel_counts. Left alone, the counts would
        // still hold the picture from before the reset, read as if it were the
        // home view: a black interior or a one-colour zoomed-out picture
        // offers no target, the step stays at home, prev_view catches up with
        // view and the autopilot never moves again. So the home view is
        // rendered now, as window creation does.
        render_mandel();
    }
}
