// The vectorised escape-time engine behind the frame renderers: several
// pixels in flight per SIMD vector, lanes refilled as their pixels finish,
// with exactly the arithmetic of mandel_escape and julia_escape, so every
// pixel gets the value the literal kernels return.
//
// This header is included by files built for different instruction sets, so
// it declares only plain data and functions: no inline code of any kind.
#pragma once

#include <cstdint>

enum EscapeKind {
    escape_mandel_circle = 0,    // mandel_escape, circle rule
    escape_mandel_real_part = 1, // mandel_escape, real-part rule
    escape_julia = 2,            // julia_escape (circle rule, 8 x the count)
};

// One frame, or one band of rows of a frame, of work: the pixel mapping of
// the kernels and where the results go. Storage row s of the job is kernel
// row top_row - s; a whole frame has top_row = height - 1, and a band of a
// larger picture keeps the picture's bottom and starts at its own top row, so
// every pixel is mapped exactly as in the whole picture.
struct EscapeJob {
    int kind;
    int width;
    int height;
    int top_row; // kernel row of storage row 0
    double step_x;
    double step_y;
    float left;
    float bottom;
    float cr; // Julia parameter; unused for the Mandelbrot kinds
    float ci;
    int16_t *counts;            // width x height escape values
    int16_t *rgb;               // width x height x 3 channels, or null
    const int16_t *color_table; // 3 channels per escape count 0 .. 256
};

enum EscapePath {
    escape_path_generic = 0, // portable vector code, any host
    escape_path_sse2 = 1,    // 2 doubles per vector, the x86 baseline
    escape_path_avx2 = 2,    // 4 doubles per vector, chosen at run time
    escape_path_avx512 = 3,  // 8 doubles per vector, chosen at run time
};

// Fills job->counts (and job->rgb when given) on the chosen path.
void escape_frame(const EscapeJob *job);

// 1 if the path is built in and this processor can run it.
int escape_path_available(int path);
// The path escape_frame uses: the fastest available one unless forced.
int escape_path_current();
// Forces a path (tests and benchmarks); -1 goes back to the automatic choice.
// Returns 0, changing nothing, when the path is not available.
int escape_path_force(int path);
// The path's name as tests, benchmarks and core_check --path spell it
// ("generic", "sse2", "avx2", "avx512"), or null for no path.
const char *escape_path_name(int path);

// Each path's engine; only the ones built for this host do anything.
void escape_frame_generic(const EscapeJob *job);
void escape_frame_sse2(const EscapeJob *job);
void escape_frame_avx2(const EscapeJob *job);
void escape_frame_avx512(const EscapeJob *job);
