// PNG images through libpng. Every libpng error lands in the setjmp of the
// function of this file that made the call; nothing but plain C is in
// between.
#include "picture/png_stream.h"

#include <png.h>
#include <stdlib.h>

struct PngStream {
    png_structp png;
    png_infop info;
    png_stream_sink sink;
    void *context;
    int width;
    int height;
    int channels;
    int rows_written;
    int failed;
    unsigned char *row; // one row converted to big-endian 16-bit samples
};

// libpng's messages are not shown: the caller says what failed.
static void quiet_error(png_structp png, png_const_charp message) {
    (void)message;
    png_longjmp(png, 1);
}

static void quiet_warning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

static void write_bytes(png_structp png, png_bytep bytes, size_t size) {
    struct PngStream *stream = (struct PngStream *)png_get_io_ptr(png);
    if (!stream->sink(stream->context, bytes, size)) {
        png_error(png, "the bytes were not taken");
    }
}

static void flush_nothing(png_structp png) {
    (void)png;
}

static void free_stream(struct PngStream *stream) {
    png_destroy_write_struct(stream->png != NULL ? &stream->png : NULL,
                             stream->info != NULL ? &stream->info : NULL);
    free(stream->row);
    free(stream);
}

// The setjmp of each call sits in a function of its own with nothing in it
// that a longjmp could leave stale.
static int write_header(struct PngStream *stream) {
    if (setjmp(png_jmpbuf(stream->png)) != 0) {
        return 0;
    }
    png_set_write_fn(stream->png, stream, write_bytes, flush_nothing);
    png_set_IHDR(stream->png, stream->info, (png_uint_32)stream->width, (png_uint_32)stream->height,
                 stream->channels == 1 ? 16 : 8,
                 stream->channels == 4   ? PNG_COLOR_TYPE_RGB_ALPHA
                 : stream->channels == 3 ? PNG_COLOR_TYPE_RGB
                                         : PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(stream->png, stream->info);
    return 1;
}

static int write_end(struct PngStream *stream) {
    if (setjmp(png_jmpbuf(stream->png)) != 0) {
        return 0;
    }
    png_write_end(stream->png, stream->info);
    return 1;
}

struct PngStream *png_stream_begin(png_stream_sink sink, void *context, int width, int height,
                                   int channels) {
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4)) {
        return NULL;
    }
    struct PngStream *stream = calloc(1, sizeof *stream);
    if (stream == NULL) {
        return NULL;
    }
    stream->sink = sink;
    stream->context = context;
    stream->width = width;
    stream->height = height;
    stream->channels = channels;
    stream->row = channels == 1 ? malloc(2 * (size_t)width) : NULL;
    stream->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, quiet_error, quiet_warning);
    stream->info = stream->png != NULL ? png_create_info_struct(stream->png) : NULL;
    if ((channels == 1 && stream->row == NULL) || stream->info == NULL) {
        free_stream(stream);
        return NULL;
    }
    if (!write_header(stream)) {
        free_stream(stream);
        return NULL;
    }
    return stream;
}

int png_stream_rows(struct PngStream *stream, const void *rows, int count) {
    if (stream->failed || count < 0 || count > stream->height - stream->rows_written) {
        stream->failed = 1;
        return 0;
    }
    if (setjmp(png_jmpbuf(stream->png)) != 0) {
        stream->failed = 1;
        return 0;
    }
    const size_t row_bytes = (size_t)stream->width * (size_t)stream->channels;
    for (int y = 0; y < count; ++y) {
        if (stream->channels != 1) {
            png_write_row(stream->png, (const unsigned char *)rows + (size_t)y * row_bytes);
        } else {
            const uint16_t *source = (const uint16_t *)rows + (size_t)y * (size_t)stream->width;
            for (int x = 0; x < stream->width; ++x) {
                stream->row[2 * x] = (unsigned char)(source[x] >> 8);
                stream->row[2 * x + 1] = (unsigned char)(source[x] & 0xff);
            }
            png_write_row(stream->png, stream->row);
        }
        stream->rows_written += 1;
    }
    return 1;
}

int png_stream_end(struct PngStream *stream) {
    const int written =
        !stream->failed && stream->rows_written == stream->height && write_end(stream);
    free_stream(stream);
    return written;
}
