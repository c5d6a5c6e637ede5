// RGB frames to the encoder's yuv420p through libswscale, in slices on
// swscale's own threads.
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

// The converter of width x height RGB24 frames to yuv420p on `threads`
// threads; null when it cannot be made.
SwsContext *rgb_converter(int width, int height, int threads);

// Converts the RGB frame (3 bytes a pixel, rows one after another) into
// `frame`, which is writable and of the converter's size and format.
// Returns 0, or a negative FFmpeg error.
int convert_rgb(SwsContext *converter, const unsigned char *rgb, AVFrame *frame);
