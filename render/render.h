// Fractal rendering: the escape-time kernels, the frame renderers with their
// color schemes, and the target-marker overlay.
#pragma once

#include "view/view.h"

// Escape count 1 .. 256 of the Mandelbrot pixel (column, row), rows counted
// upward from view.bottom; circle rule while circle_bailout, else real part.
int mandel_escape(int column, int row);

// 8 x the escape count (8 .. 2048) of the Julia pixel for parameter (cr, ci).
int julia_escape(int column, int row, float cr, float ci);

// The three channels of escape value e (as stored in a count frame) under
// color scheme `scheme`.
void scheme_color(int scheme, int e, int16_t *rgb);

// The channels of scheme `scheme` for every escape count 0 .. 256, three
// per count: the Mandelbrot values (e = count) or, with julia set, the Julia
// values (e = 8 x count). Identical to scheme_color.
const int16_t *color_table(int scheme, int julia);

// Applies the pending palette, stopping-rule and marker requests, in that order.
void apply_render_requests();

void render_mandel();
void render_julia();

void draw_markers();
void mark_center(ViewRect r);
int in_frame(int x, int y);
