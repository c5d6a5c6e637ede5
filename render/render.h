// Fractal rendering: the escape-time kernels, the frame renderers with their
// color schemes, and the target-marker overlay.
#pragma once

#include "render/render_job.h"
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

// The frame's job from the view state: view, pixel size, frame size, rule,
// scheme and, for the Julia frame, the parameter at the view's centre; the
// whole frame as one band, no destination.
RenderJob frame_render_job(int julia);

void render_mandel();
void render_julia();

// What the last render_mandel (julia 0) or render_julia (julia 1) made: its
// job, destination left null, and the frame pixels the markers turned red.
constexpr int marked_pixel_capacity = 9 * (target_stack_capacity + 1);
struct FrameRecord {
    int rendered; // 0 before the renderer's first run
    RenderJob job;
    int marked_count;
    int marked_pixels[marked_pixel_capacity]; // row x frame width + column
};
const FrameRecord *last_frame(int julia);
// Both records back to "never rendered", as a fresh process starts.
void forget_last_frames();

void draw_markers();
void mark_center(ViewRect r);
int in_frame(int x, int y);
// The pixels mark_center has turned red since marked_pixel_count was last
// set to 0 (render_mandel does so before it draws the markers).
extern int marked_pixels[marked_pixel_capacity];
extern int marked_pixel_count;
