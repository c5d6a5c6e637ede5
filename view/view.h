// The view model: the shared types, every program-wide variable of the view
// state, its initialisation and reset, manual navigation and the mode requests.
#pragma once

#include <cstdint>

// x87 extended precision would round differently from the binary64 steps the
// program is written in; the build must use SSE2 (or any strict double unit).
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "floating-point expressions must be evaluated in their own type (use -msse2 -mfpmath=sse)"
#endif

// A rectangle of the complex plane: real axis horizontal, imaginary vertical.
struct ViewRect {
    float right;
    float left;
    float top;
    float bottom;
};

// frame_width x frame_height escape values, storage row 0 at the top.
struct CountFrame {
    int16_t *values;
};

// Same pixel order as CountFrame, three channels per pixel: red, green, blue.
struct RgbFrame {
    int16_t *channels;
};

// The frame size, fixed: the size the frames are allocated at and the size
// of the display surface, for what is sized before the program runs (the
// window, the surface, the interest tables). At the first initialisation
// frame_width and frame_height are set to it, and the renderers, markers and
// discovery read those. Pictures of other sizes take their size as a
// parameter (render_job) and never change either.
constexpr int fixed_frame_width = 320;
constexpr int fixed_frame_height = 240;
constexpr int fixed_frame_pixels = fixed_frame_width * fixed_frame_height;

constexpr int target_stack_capacity = 20;
constexpr int palette_count = 6;

extern const ViewRect home_view;

extern ViewRect view;
extern ViewRect prev_view;
extern ViewRect target;
extern double step_x;
extern double step_y;
extern int frame_width;
extern int frame_height;

extern int autopilot_on;
extern int autopilot_request;
// What users call the stopping rule: 1 squared modulus, 0 real part (key S).
extern int circle_bailout;
extern int bailout_request;
// What users call the colour scheme, 0 .. palette_count - 1 (key C).
extern int palette_index;
extern int palette_request;
// The autopilot's target markers (key T).
extern int show_markers;
extern int markers_request;

extern ViewRect target_stack[target_stack_capacity];
extern int target_depth;

extern float last_step_x;
extern float last_step_y;
extern int stuck_ticks;

extern CountFrame mandel_counts;
extern RgbFrame mandel_rgb;
extern CountFrame julia_counts;
extern RgbFrame julia_rgb;

// Every variable of the view state back to its value before the first
// view_init, except the frame size and the frames, which a later
// initialisation keeps: what a fresh process starts from.
void restore_initial_state();

// Initialisation and reset.
void view_init();
void view_reset();
ViewRect copy_view();
ViewRect copy_target();
RgbFrame get_mandel_rgb();
RgbFrame get_julia_rgb();

// The pixel size: step_x = width / frame_width, step_y = height /
// frame_height, in double. The second form takes the differences of the
// view's edges in double, not rounded to float.
void set_pixel_size(double width, double height);
void set_pixel_size_of_view();

// Manual navigation (manual mode only) and the mode requests.
void pan_zoom(int vertical, int horizontal, int zoom);
void recenter_at(double x, double y);
void toggle_autopilot_request();
void toggle_bailout_request();
void toggle_markers_request();
void request_next_palette();
