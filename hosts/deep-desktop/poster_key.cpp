// The poster's thread: a pool of its own for the bands (the view's pool runs
// one picture at a time, and the view must not wait for a poster), then
// the PNG written whole or not at all.
#include "hosts/deep-desktop/poster_key.h"

#include "bands/band_pool.h"
#include "hosts/common/threads_option.h"
#include "hosts/deep-cli/deep_files.h"

#include <atomic>
#include <mutex>
#include <new>
#include <thread>

// Renders a picture to a PNG on a thread of its own while the caller polls it. poster_start fills
// the run before the thread starts; the thread reports its rows through rows_done, stores the
// outcome under the lock, sets ended and calls finished last. A started run is freed by
// poster_stop alone, so that call is needed even after the poster has ended by itself.
struct PosterRun {
    DeepPictureOrder order;
    std::shared_ptr<const DeepPrepared> reference;
    std::string path;
    void (*finished)(void *context);
    void *context;
    RenderControl control;
    std::atomic<int> rows_done{0};
    std::atomic<bool> ended{false};
    std::mutex lock;
    std::string outcome;
    std::thread thread;
};

namespace {

void note_rows(void *context, int rows_done, int) {
    static_cast<PosterRun *>(context)->rows_done.store(rows_done, std::memory_order_relaxed);
}

// For messages only: "./a.png" is shown as "a.png".
std::string name_of(const std::string &path) {
    return path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
}

void make_poster(PosterRun *run) {
    std::string outcome;
    BandPool *pool = band_pool_start(large_picture_threads());
    if (pool == nullptr) {
        outcome = "no poster: no threads to render it";
    } else {
        std::vector<unsigned char> rgb;
        std::string problem;
        const LargeRenderResult result =
            render_whole_deep_picture(pool, run->order, &run->control, &rgb, nullptr, &problem);
        // Only the render needs the pool, so its threads are given back before the PNG is written.
        band_pool_stop(pool);
        if (result == LargeRenderResult::cancelled) {
            outcome = "poster cancelled";
        } else if (result != LargeRenderResult::done) {
            outcome = "no poster: " + problem;
        } else if (!write_picture_file(run->path.c_str(), rgb.data(), run->order.width,
                                       run->order.height, run->order.location, &problem)) {
            outcome = "cannot save " + name_of(run->path) + ": " + problem;
        } else {
            outcome = "saved " + name_of(run->path);
        }
    }
    {
        std::lock_guard<std::mutex> guard(run->lock);
        run->outcome = outcome;
    }
    // The run's share of the orbit is dropped now, not at poster_stop, which may come much later.
    run->reference.reset();
    // Set after the outcome is stored: poster_ended tests this first and must then find the text
    // complete.
    run->ended.store(true);
    run->finished(run->context);
}

} // namespace

PosterRun *poster_start(const DeepPictureOrder &order,
                        std::shared_ptr<const DeepPrepared> reference, const std::string &path,
                        void (*finished)(void *context), void *context) {
    PosterRun *run = new (std::nothrow) PosterRun();
    if (run == nullptr) {
        return nullptr;
    }
    run->order = order;
    run->reference = std::move(reference);
    // The order holds a plain pointer; the run's shared one keeps the orbit alive while the thread
    // renders.
    run->order.reference = run->reference.get();
    run->path = path;
    run->finished = finished;
    run->context = context;
    run->control.progress = note_rows;
    run->control.progress_context = run;
    try {
        run->thread = std::thread(make_poster, run);
    } catch (...) {
        // std::thread throws when it cannot start, and then nothing else holds the run.
        delete run;
        return nullptr;
    }
    return run;
}

double poster_progress(const PosterRun *run) {
    return static_cast<double>(run->rows_done.load(std::memory_order_relaxed)) / run->order.height;
}

bool poster_ended(PosterRun *run, std::string *outcome) {
    if (!run->ended.load()) {
        return false;
    }
    std::lock_guard<std::mutex> guard(run->lock);
    *outcome = run->outcome;
    return true;
}

void poster_stop(PosterRun *run) {
    run->control.cancel();
    run->thread.join();
    delete run;
}
