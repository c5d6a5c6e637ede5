// Picture files in memory, to a file or to any sink: binary PPM (8-bit RGB),
// binary PGM (16-bit grey) or PNG (8-bit RGB or RGBA, 16-bit grey), whole or
// row band by row band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Takes the next bytes of the picture; returns 1, or 0 when they could not be
// written.
struct ByteSink {
    int (*write)(void *context, const unsigned char *bytes, size_t size);
    void *context;
};

// Runs task(context, i) for every i in 0 .. count - 1, each once and perhaps
// several at the same time, and returns when all have ended (band_pool_run
// has this form). `threads`: how many it runs at once.
struct TaskRunner {
    void (*run)(void *runner, int count, void (*task)(void *context, int index), void *context);
    void *runner;
    int threads;
};

enum class PictureFormat { netpbm, png };

// Pixels as the caller hands them over, rows top first.
enum class PixelLayout {
    rgb8,   // 3 bytes a pixel
    rgba8,  // 4 bytes a pixel (PNG only)
    grey16, // one uint16_t a pixel, host order
};

// PNG when the name ends in ".png", in any case; else PPM or PGM.
PictureFormat picture_format_of(const char *name);

struct PictureWriter;

// Starts a width x height picture (1 .. 65535 each); null when the format
// cannot hold the layout, memory is short or the sink fails at once. A PNG
// is compressed on the runner's threads when there is one, to the same
// bytes.
PictureWriter *picture_begin(ByteSink sink, PictureFormat format, PixelLayout layout, int width,
                             int height, const TaskRunner *runner = nullptr);
// The next `count` rows. Returns 1, or 0 once the picture has failed.
int picture_rows(PictureWriter *writer, const void *rows, int count);
// Ends the picture and frees the writer; returns 1 when every row came and
// every byte was taken.
int picture_end(PictureWriter *writer);

// A whole picture at once; returns 1 when every byte was taken. The runner,
// if any, as picture_begin's.
int picture_write(ByteSink sink, PictureFormat format, PixelLayout layout, int width, int height,
                  const void *pixels, const TaskRunner *runner = nullptr);
// A whole picture as the bytes of its file; false when it cannot be made.
bool picture_in_memory(PictureFormat format, PixelLayout layout, int width, int height,
                       const void *pixels, std::string *bytes, const TaskRunner *runner = nullptr);
