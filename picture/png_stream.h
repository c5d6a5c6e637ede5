// PNG images written row by row with zlib, the image data deflated in
// pieces that can be made at the same time: every piece holds a fixed number
// of rows (set by the row's length alone), is filtered and deflated on its
// own with the end of the piece before it as its dictionary, and ends on a
// byte boundary (a sync flush), so the pieces joined are one zlib stream,
// whose checksum is theirs combined. The bytes are the same however many
// pieces are made at once.
#pragma once

#include "picture/picture_writer.h"

struct PngStream;

// Starts an image of 8-bit samples (channels 3: RGB, 4: RGBA) or of 16-bit
// grey (channels 1). With a runner, its threads deflate the pieces. Null
// when it cannot start (no memory, the sink failed).
PngStream *png_stream_begin(ByteSink sink, int width, int height, int channels,
                            const TaskRunner *runner);
// The next rows, top first: 3 or 4 bytes a pixel, or one uint16_t in host
// order for grey. Returns 1, or 0 once the image has failed.
int png_stream_rows(PngStream *stream, const void *rows, int count);
// Ends the image and frees the stream; returns 1 when every row came and
// every byte was taken.
int png_stream_end(PngStream *stream);
