// RGB frames to the encoder's yuv420p through libswscale, in slices on
// swscale's own threads, and frames lent over plain buffers.
#pragma once

#include <cstddef>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// The converter of width x height RGB24 frames to yuv420p on `threads`
// threads; null when it cannot be made.
SwsContext *rgb_converter(int width, int height, int threads);

// The bytes of a width x height yuv420p frame, its planes one after another.
size_t yuv_frame_bytes(int width, int height);

// A frame of the given format over `bytes` (planes one after another, rows
// without padding), which it lends and does not free; null when memory is
// short.
AVFrame *frame_over(const unsigned char *bytes, int width, int height, AVPixelFormat format);

// Converts the RGB frame (3 bytes a pixel) into the yuv420p bytes. Returns
// 0, or a negative FFmpeg error.
int convert_rgb(SwsContext *converter, const unsigned char *rgb, unsigned char *yuv, int width,
                int height);
