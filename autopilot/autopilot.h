// The autopilot: target discovery on the Mandelbrot escape values, and the
// per-tick step that resets, pops or discovers targets and moves the view.
#pragma once

#include "view/view.h"

constexpr int discovery_probe_budget = 2000000;

int is_interesting(int index);
void discover_target(float width, float height);
void autopilot_step();
