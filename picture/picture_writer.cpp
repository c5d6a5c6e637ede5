// The writers: a Netpbm header and raw rows (16-bit samples big-endian), or
// a PNG stream (png_stream.cpp).
#include "picture/picture_writer.h"

#include "picture/png_stream.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

struct PictureWriter {
    ByteSink sink;
    PixelLayout layout;
    int width;
    int height;
    int rows_written;
    int failed;
    PngStream *png;                    // null for Netpbm
    std::vector<unsigned char> buffer; // one Netpbm grey row, big-endian
};

PictureFormat picture_format_of(const char *name) {
    const size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".png") == 0 ? PictureFormat::png
                                                                     : PictureFormat::netpbm;
}

static int channels_of(PixelLayout layout) {
    return layout == PixelLayout::rgb8 ? 3 : layout == PixelLayout::rgba8 ? 4 : 1;
}

PictureWriter *picture_begin(ByteSink sink, PictureFormat format, PixelLayout layout, int width,
                             int height, const TaskRunner *runner) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        (format == PictureFormat::netpbm && layout == PixelLayout::rgba8)) {
        return nullptr;
    }
    PictureWriter *writer = new (std::nothrow) PictureWriter();
    if (writer == nullptr) {
        return nullptr;
    }
    writer->sink = sink;
    writer->layout = layout;
    writer->width = width;
    writer->height = height;
    if (format == PictureFormat::png) {
        writer->png = png_stream_begin(sink, width, height, channels_of(layout), runner);
        if (writer->png == nullptr) {
            delete writer;
            return nullptr;
        }
        return writer;
    }
    char header[40];
    const int length = std::snprintf(header, sizeof header, "%s\n%d %d\n%d\n",
                                     layout == PixelLayout::rgb8 ? "P6" : "P5", width, height,
                                     layout == PixelLayout::rgb8 ? 255 : 65535);
    if (!sink.write(sink.context, reinterpret_cast<const unsigned char *>(header),
                    static_cast<size_t>(length))) {
        delete writer;
        return nullptr;
    }
    return writer;
}

int picture_rows(PictureWriter *writer, const void *rows, int count) {
    if (writer->failed || count < 0 || count > writer->height - writer->rows_written) {
        writer->failed = 1;
        return 0;
    }
    if (writer->png != nullptr) {
        writer->failed = !png_stream_rows(writer->png, rows, count);
    } else if (writer->layout == PixelLayout::rgb8) {
        const size_t size = 3 * static_cast<size_t>(writer->width) * static_cast<size_t>(count);
        writer->failed =
            size > 0 && !writer->sink.write(writer->sink.context,
                                            static_cast<const unsigned char *>(rows), size);
    } else {
        const uint16_t *values = static_cast<const uint16_t *>(rows);
        writer->buffer.resize(2 * static_cast<size_t>(writer->width));
        for (int y = 0; y < count && !writer->failed; ++y) {
            for (int x = 0; x < writer->width; ++x) {
                const uint16_t value = values[static_cast<size_t>(y) * writer->width + x];
                writer->buffer[2 * x] = static_cast<unsigned char>(value >> 8);
                writer->buffer[2 * x + 1] = static_cast<unsigned char>(value & 0xff);
            }
            writer->failed = !writer->sink.write(writer->sink.context, writer->buffer.data(),
                                                 writer->buffer.size());
        }
    }
    if (!writer->failed) {
        writer->rows_written += count;
    }
    return !writer->failed;
}

int picture_end(PictureWriter *writer) {
    int written = !writer->failed && writer->rows_written == writer->height;
    if (writer->png != nullptr) {
        // Ends and frees the stream in any case.
        written = png_stream_end(writer->png) && written;
    }
    delete writer;
    return written;
}

int picture_write(ByteSink sink, PictureFormat format, PixelLayout layout, int width, int height,
                  const void *pixels, const TaskRunner *runner) {
    PictureWriter *writer = picture_begin(sink, format, layout, width, height, runner);
    if (writer == nullptr) {
        return 0;
    }
    picture_rows(writer, pixels, height);
    return picture_end(writer);
}

static int append_to_string(void *context, const unsigned char *bytes, size_t size) {
    static_cast<std::string *>(context)->append(reinterpret_cast<const char *>(bytes), size);
    return 1;
}

bool picture_in_memory(PictureFormat format, PixelLayout layout, int width, int height,
                       const void *pixels, std::string *bytes, const TaskRunner *runner) {
    bytes->clear();
    if (!picture_write(ByteSink{append_to_string, bytes}, format, layout, width, height, pixels,
                       runner)) {
        bytes->clear();
        return false;
    }
    return true;
}
