// J in the window: the Julia set of the point under the pointer, in a corner
// of the window, rendered on a thread of its own (not the pool, which the
// view's render has) and answered at once by the newest point. The Julia set
// of c is drawn at its own scale (|z| up to 2), so c needs no more than a
// double's precision at any depth: a double render is right.
#pragma once

#include "render/band_renderer.h"
#include "render/colouring.h"

#include <cstdint>
#include <vector>

struct JuliaCorner;

struct JuliaRequest {
    double c_re = 0.0;
    double c_im = 0.0;
    int width = 0; // the corner's picture, in drawable pixels
    int height = 0;
    uint32_t iterations = 0;
    Colouring colouring{};
};

struct JuliaPicture {
    JuliaRequest request;
    std::vector<unsigned char> rgb; // width x height x 3, top row first
};

// Starts the thread; finished(context) is called on it after each picture.
// Null when it cannot start.
JuliaCorner *julia_corner_start(void (*finished)(void *context), void *context);
void julia_corner_stop(JuliaCorner *corner);

// Asks for the picture, cancelling the one in progress.
void julia_corner_ask(JuliaCorner *corner, const JuliaRequest &request);

// The newest picture finished since the last take: true, or false when none.
bool julia_corner_take(JuliaCorner *corner, JuliaPicture *picture);

// The Julia set of c: pixel (x, y) is z_0 = (x + 0.5 - W/2, -(y + 0.5 - H/2))
// * 4 / H (the picture's height spans 4), z_{k+1} = z_k^2 + c, its count the
// least k with |z_k|^2 > 4, coloured as the deep pictures are. Rows
// first_row .. first_row + row_count - 1 into counts and smooth. Stops
// early (false) once the control (may be null) is cancelled.
bool julia_rows(const JuliaRequest &request, int first_row, int row_count, uint32_t *counts,
                float *smooth, const RenderControl *control);
