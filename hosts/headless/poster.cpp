// The `poster W H FILE` command: the large picture of the frame on show,
// rendered on the worker pool and written band by band, whole or not at all.
#include "hosts/headless/headless.h"

#include "bands/large_render.h"
#include "hosts/common/threads_option.h"
#include "picture/picture_file.h"
#include "shell/shell.h"

#include <cerrno>

namespace {

struct Poster {
    PictureFormat format;
    int width;
    int height;
    PictureWriter *writer;
};

int take_rows(void *context, const unsigned char *rgb, int, int count) {
    return picture_rows(static_cast<Poster *>(context)->writer, rgb, count);
}

int produce_poster(ByteSink sink, void *context) {
    Poster *poster = static_cast<Poster *>(context);
    poster->writer =
        picture_begin(sink, poster->format, PixelLayout::rgb8, poster->width, poster->height);
    if (poster->writer == nullptr) {
        return 0;
    }
    const FrameRecord frame = large_picture_source(show_julia);
    LargeRenderBuffers buffers;
    const int rendered = render_large_picture(large_picture_pool(), &frame, poster->width,
                                              poster->height, take_rows, poster, &buffers);
    const int written = picture_end(poster->writer);
    if (!rendered && errno == 0) {
        errno = ENOMEM;
    }
    return rendered && written;
}

} // namespace

int write_poster_file(const char *path, int width, int height) {
    if (large_picture_pool() == nullptr) {
        return EAGAIN;
    }
    Poster poster = {picture_format_of(path), width, height, nullptr};
    return write_whole_file(path, produce_poster, &poster);
}
