// --video FILE: every tick of the run adds a frame, the large picture of
// that tick. Ticks are counted by the engine; the frames of the ticks a
// message ran are made once its handling is over (the start-up's before the
// first message after it), so each frame shows its tick's state.
#include "hosts/headless/headless.h"

#include "autopilot/autopilot.h"
#include "bands/large_render.h"
#include "hosts/common/threads_option.h"
#include "shell/shell.h"
#include "video/video_writer.h"

#include <chrono>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

struct VideoRun {
    VideoWriter *writer;
    int width;
    int height;
    uint64_t frames;
    LargeRenderBuffers buffers;
    int show_progress;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point last_shown;
};

VideoRun run = {};

[[noreturn]] void stop(const std::string &problem) {
    std::fflush(stdout);
    std::fprintf(stderr, "zephyrquill-headless: video: %s\n", problem.c_str());
    std::exit(2);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void show_progress(int last) {
    if (!run.show_progress) {
        return;
    }
    if (!last && seconds_since(run.last_shown) < 0.25) {
        return;
    }
    run.last_shown = std::chrono::steady_clock::now();
    const double elapsed = seconds_since(run.started);
    std::fprintf(stderr, "\rvideo: %llu frames, %.1f frames/s%s",
                 static_cast<unsigned long long>(run.frames),
                 elapsed > 0 ? static_cast<double>(run.frames) / elapsed : 0.0, last ? "\n" : "");
}

void add_frames_of_ticks_run() {
    while (run.writer != NULL && run.frames < engine_ticks_run()) {
        const FrameRecord frame = large_picture_source(show_julia);
        // Rows that could not be converted stop the render: the writer says why.
        const LargeRenderResult rendered = render_band_picture(
            large_picture_pool(), classic_band_renderer(&frame, run.width, run.height),
            video_frame_rows, run.writer, &run.buffers, nullptr);
        if (rendered == LargeRenderResult::failed) {
            stop("cannot render the frame (out of memory)");
        }
        std::string problem;
        if (!video_add_frame(run.writer, &problem)) {
            stop(problem);
        }
        ++run.frames;
        show_progress(0);
    }
}

void watch(const MSG *, int, void *) {
    add_frames_of_ticks_run();
}

// A run that ends early (a script error) leaves no file behind.
void abandon_at_exit() {
    if (run.writer != NULL) {
        video_abandon(run.writer);
        run.writer = NULL;
    }
}

} // namespace

int start_video(const std::string &path, int width, int height, int fps, int quality,
                std::string *problem) {
    if (large_picture_pool() == NULL) {
        *problem = "cannot start the threads that render the frames";
        return 0;
    }
    run.writer = video_open(path, width, height, fps, large_picture_threads(), quality, problem);
    if (run.writer == NULL) {
        return 0;
    }
    run.width = width;
    run.height = height;
    run.show_progress = isatty(STDERR_FILENO);
    run.started = std::chrono::steady_clock::now();
    run.last_shown = run.started;
    std::atexit(abandon_at_exit);
    watch_messages(watch, NULL);
    return 1;
}

int finish_video(std::string *problem) {
    if (run.writer == NULL) {
        return 1;
    }
    add_frames_of_ticks_run();
    stop_watching_messages(watch, NULL);
    show_progress(1);
    VideoWriter *writer = run.writer;
    run.writer = NULL;
    return video_finish(writer, problem);
}
