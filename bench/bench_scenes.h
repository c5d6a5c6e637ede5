// Shared set-up of the benchmarks: the views measured, and the state each
// benchmark starts from.
#pragma once

#include "view/view.h"

#include <vector>

struct BenchView {
    const char *name;
    ViewRect rect;
};

// home, inside (wholly inside the set), boundary (around -0.7436 + 0.1318i,
// width 0.003).
extern const BenchView bench_views[3];

// A fresh view state at the given view, with its pixel size, circle rule,
// color scheme 0 and no pending request.
void bench_show(ViewRect rect);

// The worst frame tick: the view has arrived at a target inside the set, so
// discovery searches a frame without interesting pixels and fails, and the
// Julia frame is shown, so both renderers run (the caller sets show_julia
// back to 0 after its ticks).
// bench_inside_counts renders the count frame once; bench_set_up_worst_tick
// puts the state back before each timed tick.
std::vector<int16_t> bench_inside_counts();
void bench_set_up_worst_tick(const std::vector<int16_t> &inside_counts);

// The sum of the literal escape counts of the Mandelbrot or Julia frame at
// the current state: the iterations a frame costs the literal kernel.
double bench_escape_iterations(int julia);
