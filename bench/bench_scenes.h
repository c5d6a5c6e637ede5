// Shared set-up of the benchmarks: the views measured, and the state each
// benchmark starts from.
#pragma once

#include "view/view.h"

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

// The sum of the literal escape counts of the Mandelbrot or Julia frame at
// the current state: the iterations a frame costs the literal kernel.
double bench_escape_iterations(int julia);
