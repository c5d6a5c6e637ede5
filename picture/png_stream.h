// PNG images written row by row through libpng, in C: libpng reports errors
// with longjmp, which must not cross C++ frames with objects to destroy, so
// every libpng call stays in png_stream.c.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Takes the next bytes of the file; returns 1, or 0 when they could not be
// written (the image then fails).
typedef int (*png_stream_sink)(void *context, const unsigned char *bytes, size_t size);

struct PngStream;

// Starts an image of 8-bit samples (channels 3: RGB, 4: RGBA) or of 16-bit
// grey (channels 1). Null when it cannot start (no memory, the sink failed).
struct PngStream *png_stream_begin(png_stream_sink sink, void *context, int width, int height,
                                   int channels);
// The next rows, top first: 3 or 4 bytes a pixel, or one uint16_t in host
// order for grey. Returns 1, or 0 once the image has failed.
int png_stream_rows(struct PngStream *stream, const void *rows, int count);
// Ends the image and frees the stream; returns 1 when every row came and
// every byte was taken.
int png_stream_end(struct PngStream *stream);

#ifdef __cplusplus
}
#endif
