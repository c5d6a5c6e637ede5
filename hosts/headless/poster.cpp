// The `poster W H FILE` command: the large picture of the frame on show,
// rendered on the worker pool and written band by band, whole or not at all.
// A PNG's pieces are deflated on a second pool of as many threads: the rows
// are handed on from inside the first pool's run, which cannot run more.
#include "hosts/headless/headless.h"

#include "bands/large_render.h"
#include "bands/pool_task_runner.h"
#include "hosts/common/terminal_progress.h"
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
    int write_error; // errno of a failed write, on whichever thread it failed
};

// Started at the first PNG poster; null when it could not start (the PNG is
// then deflated on the thread that takes the rows).
BandPool *deflate_pool() {
    static BandPool *pool = band_pool_start(large_picture_threads());
    return pool;
}

int take_rows(void *context, const unsigned char *rgb, int, int count) {
    Poster *poster = static_cast<Poster *>(context);
    errno = 0;
    if (!picture_rows(poster->writer, rgb, count)) {
        poster->write_error = errno != 0 ? errno : EIO;
        return 0;
    }
    return 1;
}

int produce_poster(ByteSink sink, void *context) {
    Poster *poster = static_cast<Poster *>(context);
    BandPool *pool = poster->format == PictureFormat::png ? deflate_pool() : nullptr;
    const TaskRunner runner = pool_task_runner(pool);
    poster->writer = picture_begin(sink, poster->format, PixelLayout::rgb8, poster->width,
                                   poster->height, &runner);
    if (poster->writer == nullptr) {
        return 0;
    }
    const FrameRecord frame = large_picture_source(show_julia);
    LargeRenderBuffers buffers;
    RenderControl control;
    TerminalProgress progress = {"poster", -1};
    show_progress_on_terminal(&control, &progress);
    const int rendered =
        render_band_picture(large_picture_pool(),
                            classic_band_renderer(&frame, poster->width, poster->height), take_rows,
                            poster, &buffers, &control) == LargeRenderResult::done;
    const int written = picture_end(poster->writer);
    if (!rendered) {
        errno = poster->write_error != 0 ? poster->write_error : ENOMEM;
    }
    return rendered && written;
}

} // namespace

int write_poster_file(const char *path, int width, int height) {
    if (large_picture_pool() == nullptr) {
        return EAGAIN;
    }
    Poster poster = {picture_format_of(path), width, height, nullptr, 0};
    return write_whole_file(path, produce_poster, &poster);
}
