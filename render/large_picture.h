// The large picture: the frame on show at any size W x H (1 .. 16384 each),
// exactly. Column c and kernel row r (0 at the bottom) take the plane point
// (single(c x sx + view.left), single(r x sy + view.bottom)) with
// sx = step_x x (frame width / W) and sy = step_y x (frame height / H), in
// double; the same kernels, rule, Julia parameter and scheme as the frame;
// the frame's marked pixels scaled by W / frame width and H / frame height,
// at least one pixel wide. At the frame's size it is the frame; at twice the
// size the frame's pixel (c, r) is the picture's (2c, 2r).
#pragma once

#include "render/band_renderer.h"
#include "render/render.h"

#include <cstddef>
#include <cstdint>

// The largest side of a large picture.
constexpr int large_picture_side_limit = 16384;

// The frame the large picture is made of: the last one rendered (the Julia
// frame with julia set, else the Mandelbrot frame), or, before the renderer
// has run, the one it would render from the view state now, without markers.
FrameRecord large_picture_source(int julia);

// The job of storage rows first_row .. first_row + row_count - 1 of the
// W x H large picture of `frame`, destination null.
RenderJob large_picture_job(const FrameRecord *frame, int width, int height, int first_row,
                            int row_count);

// Renders that band into counts (row_count x width values) and rgb
// (row_count x width x 3 channels) and turns the marked pixels red. Reads and
// writes no program-wide variable: bands may be rendered on several threads.
void render_large_band(const FrameRecord *frame, int width, int height, int first_row,
                       int row_count, int16_t *counts, int16_t *rgb);

// The low 8 bits of every channel, as they reach the screen.
void channels_to_bytes(const int16_t *rgb, size_t pixels, unsigned char *bytes);

// The key of the W x H large picture of `frame`: the frame's job (view,
// steps, size, rule, scheme, Julia parameter) and its marked pixels, bit for
// bit, and the size. What the job leaves to each band (its rows, where the
// values go) and whether the frame has been rendered are not in it.
PictureKey classic_picture_key(const FrameRecord *frame, int width, int height);

// The frame and size a key was made of: 1, or 0 when the bytes are not such
// a key or its size is not one a large picture can have. Only the fields the
// key holds are set; the rest of *frame is zeroed.
int classic_picture_of_key(const PictureKey &key, FrameRecord *frame, int *width, int *height);

// The W x H large picture of `frame` as a band renderer, its colours through
// classic_colouring; `frame` must stay until the render has ended.
BandRenderer classic_band_renderer(const FrameRecord *frame, int width, int height);
