// RGB rows to the encoder's yuv420p through libswscale, a few rows at a
// time as they are rendered (swscale keeps what it needs of the rows before
// across slices, so the frame is the same however it is cut), and frames
// lent over plain buffers.
#pragma once

#include <cstddef>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// The converter of width x height RGB24 frames to yuv420p; null when it
// cannot be made.
SwsContext *rgb_converter(int width, int height);

// The bytes of a width x height yuv420p frame, its planes one after another.
size_t yuv_frame_bytes(int width, int height);

// A frame of the given format over `bytes` (planes one after another, rows
// without padding), which it lends and does not free; null when memory is
// short.
AVFrame *frame_over(const unsigned char *bytes, int width, int height, AVPixelFormat format);

// Converts `count` RGB rows (3 bytes a pixel) from row first_row of the
// frame into its yuv420p bytes. A frame's rows come top first, in order,
// from row 0. Returns 0, or a negative FFmpeg error.
int convert_rgb_rows(SwsContext *converter, const unsigned char *rgb, int first_row, int count,
                     unsigned char *yuv, int width, int height);
