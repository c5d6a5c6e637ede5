// The render thread: under the lock it only takes the newest request and
// hands over passes; the orbit and the bands run with the lock free.
#include "hosts/deep-desktop/view_render.h"

#include "bands/large_render.h"
#include "bands/request_thread.h"
#include "deep/deep_band_renderer.h"
#include "deep/deep_render.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>

// Turns view requests into pictures on one thread, in a pass at scale 4 and then one at scale 1.
// view_render_ask overwrites the one waiting request and cancels the pass in progress; the thread
// takes the request, prepares the orbit, renders with the lock free and hands a pass over only if
// neither a newer request nor a stop has come. requests.lock guards request, asked_at, has_picture
// and picture, while the atomics let view_render_progress read without waiting. A coarse picture
// not yet taken is replaced by the full one.
struct ViewRender {
    BandPool *pool;
    void (*finished)(void *context);
    void *context;

    RequestThread requests; // its render in progress is the pass in progress
    ViewRequest request;
    std::chrono::steady_clock::time_point asked_at;
    bool has_picture = false;
    ViewPicture picture;

    std::atomic<uint64_t> serial{0};
    std::atomic<int> scale{0}; // 0: nothing in progress
    std::atomic<int> rows_done{0};
    std::atomic<int> rows_total{1};
};

namespace {

struct RowsInto {
    ViewPicture *picture;
};

// Copies a finished band to its place: at width 100 a row is 300 bytes, so a band from row 8 goes
// to byte 2400. picture->rgb must have its full size already, which render_pass sees to.
int keep_rows(void *context, const unsigned char *rgb, int first_row, int count) {
    ViewPicture *picture = static_cast<RowsInto *>(context)->picture;
    const size_t row_bytes = 3 * static_cast<size_t>(picture->width);
    std::memcpy(picture->rgb.data() + row_bytes * first_row, rgb, row_bytes * count);
    return 1;
}

void note_progress(void *context, int rows_done, int height) {
    ViewRender *render = static_cast<ViewRender *>(context);
    render->rows_done.store(rows_done, std::memory_order_relaxed);
    render->rows_total.store(height, std::memory_order_relaxed);
}

// A count of 0 is a pixel that did not escape and adds to neither sum. With limit 1000, a count of
// 501 is near the limit and 500 is not.
void count_escapes(const std::vector<uint32_t> &counts, uint32_t limit, ViewPicture *picture) {
    for (uint32_t count : counts) {
        picture->escaped += count != 0 ? 1 : 0;
        picture->near_limit += count > limit / 2 ? 1 : 0;
    }
}

// Lets the cancelling of a pass stop its preparation too, not just its bands: the result turns 0
// once the control is cancelled.
int still_wanted(void *context, uint32_t, uint32_t) {
    return !static_cast<const RenderControl *>(context)->is_cancelled();
}

void describe_pass(const ViewRequest &request, int scale, ViewPicture *picture) {
    picture->serial = request.serial;
    picture->location = request.location;
    picture->scale = scale;
    // Rounded up so that a partial block at the edge still gets a pixel: width 1001 at scale 4
    // gives 1004 / 4 = 251.
    picture->width = (request.width + scale - 1) / scale;
    picture->height = (request.height + scale - 1) / scale;
}

// One pass; false when it was cancelled (or the view cannot be rendered:
// then the picture says why and the pass is handed over all the same).
bool render_pass(ViewRender *render, const ViewRequest &request, const DeepPrepared *prepared,
                 std::chrono::steady_clock::time_point asked_at, LargeRenderBuffers *buffers,
                 RenderControl *control, ViewPicture *picture) {
    if (prepared == nullptr) {
        // With a problem text the pass counts as finished, so that the window learns the reason;
        // without one it is treated as cancelled and dropped.
        return !picture->problem.empty();
    }
    if (control->is_cancelled()) {
        return false;
    }
    std::vector<uint32_t> &counts = picture->counts;
    LargeRenderResult result = LargeRenderResult::failed;
    try {
        // Inside the try because these sizes follow the window: a failed allocation leaves result
        // at failed and becomes a problem text below, instead of ending the thread.
        counts.resize(static_cast<size_t>(picture->width) * picture->height);
        picture->rgb.resize(3 * counts.size());
        const DeepPictureRender deep{prepared, request.colouring, counts.data()};
        RowsInto into{picture};
        result = render_band_picture(render->pool, deep_band_renderer(&deep), keep_rows, &into,
                                     buffers, control);
    } catch (const std::bad_alloc &) {
    }
    if (result == LargeRenderResult::cancelled) {
        return false;
    }
    if (result != LargeRenderResult::done) {
        // Emptied so that half-filled rows are not taken for a picture: an empty rgb is the sign
        // that there is none.
        picture->rgb.clear();
        picture->counts.clear();
        picture->problem = "out of memory for the picture";
        return true;
    }
    count_escapes(counts, request.location.iterations, picture);
    // Measured from the ask, so the full pass's time includes the orbit and the coarse pass before
    // it.
    picture->seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - asked_at).count();
    return true;
}

void render_requests(void *owner) {
    ViewRender *render = static_cast<ViewRender *>(owner);
    LargeRenderBuffers buffers;
    std::unique_lock<std::mutex> guard(render->requests.lock);
    while (request_thread_wait(&render->requests, guard)) {
        // Copied while the lock is held, since an ask may overwrite the request as soon as it is
        // free.
        const ViewRequest request = render->request;
        const auto asked_at = render->asked_at;
        render->requests.has_request = false;
        render->serial.store(request.serial);
        std::shared_ptr<const DeepPrepared> full; // the orbit both passes share
        for (int scale : {4, 1}) {
            RenderControl control;
            control.progress = note_progress;
            control.progress_context = render;
            // The control lives for one pass; the pointer to it is set and cleared under the lock,
            // so an ask cannot cancel through a dead one.
            render->requests.control = &control;
            render->rows_done.store(0);
            render->scale.store(scale);
            guard.unlock();
            ViewPicture picture;
            describe_pass(request, scale, &picture);
            // The full pass's orbit, stopped by a newer view, serves the
            // coarse pass too.
            DeepPreparation how;
            how.keep_going = still_wanted;
            how.context = &control;
            // The first turn of the loop prepares at the full size, and the second finds the orbit
            // ready. The shared pointer releases it through deep_release, whoever holds the last
            // share.
            if (full == nullptr) {
                DeepPrepared *prepared =
                    deep_prepare_with(request.location, request.width, request.height,
                                      DeepSettings(), how, &picture.problem);
                if (prepared != nullptr) {
                    full.reset(prepared, deep_release);
                }
            }
            // Made from the full preparation for the smaller size, and released at the end of this
            // pass, while full still lives.
            DeepPrepared *coarse = scale > 1 && full != nullptr
                                       ? deep_prepare_resized(full.get(), picture.width,
                                                              picture.height, how, &picture.problem)
                                       : nullptr;
            const bool finished = render_pass(render, request, scale > 1 ? coarse : full.get(),
                                              asked_at, &buffers, &control, &picture);
            deep_release(coarse);
            if (scale == 1) {
                // Only the full picture takes a share of the orbit out to the window.
                picture.prepared = full;
            }
            guard.lock();
            render->requests.control = nullptr;
            // Leaving the passes here keeps has_request set, so the loop takes the newer view
            // next.
            if (!finished || render->requests.has_request || render->requests.stopping) {
                break;
            }
            render->picture = std::move(picture);
            render->has_picture = true;
            // The callback runs with the lock free, as view_render_take locks it too.
            guard.unlock();
            render->finished(render->context);
            guard.lock();
            if (!render->picture.problem.empty()) {
                break;
            }
        }
        if (full != nullptr) {
            // Unlocked so that an ask or a take does not wait while the orbit is freed.
            guard.unlock();
            full.reset(); // freed here unless the window keeps it
            guard.lock();
        }
        // Reached after a break as well: 0 tells view_render_progress that nothing is running.
        render->scale.store(0);
    }
}

} // namespace

ViewRender *view_render_start(BandPool *pool, void (*finished)(void *context), void *context) {
    return request_thread_new<ViewRender>(pool, finished, context, render_requests);
}

void view_render_stop(ViewRender *render) {
    request_thread_stop(&render->requests);
    // Only after the stop, since the thread works on this object.
    delete render;
}

void view_render_ask(ViewRender *render, const ViewRequest &request) {
    {
        std::lock_guard<std::mutex> guard(render->requests.lock);
        render->request = request;
        render->requests.has_request = true;
        // Set together with the request under the lock, so that the time and the view belong
        // together.
        render->asked_at = std::chrono::steady_clock::now();
        request_thread_cancel(&render->requests);
    }
    render->requests.asked.notify_one();
}

bool view_render_take(ViewRender *render, ViewPicture *picture) {
    std::lock_guard<std::mutex> guard(render->requests.lock);
    if (!render->has_picture) {
        return false;
    }
    *picture = std::move(render->picture);
    // The picture has been moved out, so a second take must find nothing until the next pass.
    render->has_picture = false;
    return true;
}

bool view_render_progress(ViewRender *render, uint64_t *serial, int *scale, double *done) {
    *scale = render->scale.load();
    if (*scale == 0) {
        return false;
    }
    *serial = render->serial.load();
    // Starts at 1, so the division holds before the first progress note; 150 rows done of 600 give
    // 0.25.
    const int total = render->rows_total.load(std::memory_order_relaxed);
    *done = total > 0
                ? static_cast<double>(render->rows_done.load(std::memory_order_relaxed)) / total
                : 0.0;
    return true;
}
