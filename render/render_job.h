// One render with everything it depends on spelled out: the pixel mapping,
// the size of the picture and the band of its rows to render, the stopping
// rule, the colour scheme, the Julia parameter and where the values go. The
// frame renderers are built on it; so are pictures of other sizes.
#pragma once

#include "view/view.h"

#include <cstdint>

struct RenderJob {
    ViewRect view; // the mapping starts at view.left, view.bottom
    double step_x; // plane units per pixel, column and row
    double step_y;
    int width; // of the whole picture
    int height;
    // The band: storage rows first_row .. first_row + row_count - 1 of the
    // picture, storage row 0 at the top (kernel row height - 1).
    int first_row;
    int row_count;
    int circle_bailout; // stopping rule of the Mandelbrot set: 1 circle, 0 real part
    int palette_index;  // colour scheme
    int julia;          // 1: the Julia set of (cr, ci), always under the circle rule
    float cr;
    float ci;
    int16_t *counts; // row_count x width escape values, the band's first row first
    int16_t *rgb;    // row_count x width x 3 channels, or null
};

// Fills job->counts (and job->rgb when given) for the job's band exactly as
// mandel_escape or julia_escape and scheme_color make each pixel. Reads and
// writes no program-wide variable, so bands of one picture may be rendered
// on several threads at once.
void render_job(const RenderJob *job);
