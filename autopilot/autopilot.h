// The autopilot: target discovery on the Mandelbrot escape values, and the
// per-tick step that resets, pops or discovers targets and moves the view.
#pragma once

#include "view/view.h"

constexpr int discovery_probe_budget = 2000000;

int is_interesting(int index);
void discover_target(float width, float height);
void autopilot_step();

// One frame tick's engine work, in its fixed order: the autopilot step, the
// Julia frame while it is shown (julia_shown non-zero), then always the
// Mandelbrot frame, whose escape values the next step searches. Returns the
// frame to show: the Julia frame while shown, else the Mandelbrot frame with
// its markers.
RgbFrame engine_tick(int julia_shown);
// How many ticks have run: a host that keeps a picture of every tick (a
// video) counts them by it.
uint64_t engine_ticks_run();

// The Esc key's engine work, back toward the home view: view_reset, and
// after a re-initialisation (manual mode) a render of the home view for the
// next step to search.
void home_reset();
