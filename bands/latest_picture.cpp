// One thread that waits for a request, renders it on the pool through the
// band pipeline and keeps it: the asker's thread only swaps requests and
// pictures under a lock, never renders.
#include "bands/latest_picture.h"

#include "bands/large_render.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace {

struct Request {
    BandRenderer renderer;
    std::shared_ptr<const void> keep;
};

int keep_rows(void *context, const unsigned char *rgb, int first_row, int count) {
    FinishedPicture *picture = static_cast<FinishedPicture *>(context);
    const size_t row_bytes = 3 * static_cast<size_t>(picture->width);
    std::memcpy(picture->rgb.data() + row_bytes * first_row, rgb, row_bytes * count);
    return 1;
}

} // namespace

struct LatestPicture {
    BandPool *pool;
    void (*finished)(void *context);
    void *context;
    std::thread thread;

    std::mutex lock;
    std::condition_variable asked;
    bool stopping = false;
    bool has_request = false;
    Request request;                  // the newest, not yet started
    PictureKey rendering;             // the key in progress, or empty
    RenderControl *control = nullptr; // of the render in progress
    PictureKey last_finished;
    bool has_finished = false;
    FinishedPicture finished_picture;
    long long cancelled = 0;
};

static void render_requests(LatestPicture *latest) {
    LargeRenderBuffers buffers;
    std::unique_lock<std::mutex> guard(latest->lock);
    for (;;) {
        latest->asked.wait(guard, [&] { return latest->stopping || latest->has_request; });
        if (latest->stopping) {
            return;
        }
        Request request = std::move(latest->request);
        latest->has_request = false;
        RenderControl control;
        latest->control = &control;
        latest->rendering = request.renderer.key;
        guard.unlock();

        FinishedPicture picture;
        picture.key = request.renderer.key;
        picture.width = request.renderer.width;
        picture.height = request.renderer.height;
        LargeRenderResult result = LargeRenderResult::failed;
        try {
            picture.rgb.resize(3 * static_cast<size_t>(picture.width) * picture.height);
            result = render_band_picture(latest->pool, request.renderer, keep_rows, &picture,
                                         &buffers, &control);
        } catch (const std::bad_alloc &) {
        }
        request.keep.reset();

        guard.lock();
        latest->control = nullptr;
        latest->rendering = PictureKey();
        if (result == LargeRenderResult::cancelled) {
            latest->cancelled += 1;
        }
        if (result == LargeRenderResult::done) {
            latest->last_finished = picture.key;
            latest->finished_picture = std::move(picture);
            latest->has_finished = true;
            guard.unlock();
            latest->finished(latest->context);
            guard.lock();
        }
    }
}

LatestPicture *latest_picture_start(BandPool *pool, void (*finished)(void *context),
                                    void *context) {
    LatestPicture *latest = new (std::nothrow) LatestPicture();
    if (latest == nullptr) {
        return nullptr;
    }
    latest->pool = pool;
    latest->finished = finished;
    latest->context = context;
    try {
        latest->thread = std::thread(render_requests, latest);
    } catch (...) {
        delete latest;
        return nullptr;
    }
    return latest;
}

void latest_picture_stop(LatestPicture *latest) {
    {
        std::lock_guard<std::mutex> guard(latest->lock);
        latest->stopping = true;
        if (latest->control != nullptr) {
            latest->control->cancel();
        }
    }
    latest->asked.notify_all();
    latest->thread.join();
    delete latest;
}

void latest_picture_ask(LatestPicture *latest, const BandRenderer &renderer,
                        std::shared_ptr<const void> keep) {
    {
        std::lock_guard<std::mutex> guard(latest->lock);
        const bool in_progress = latest->control != nullptr && latest->rendering == renderer.key;
        // An older request still waiting is dropped whatever happens.
        latest->has_request = false;
        if (in_progress) {
            return;
        }
        if (latest->control != nullptr) {
            latest->control->cancel();
        }
        if (latest->last_finished == renderer.key) {
            return;
        }
        latest->request = Request{renderer, std::move(keep)};
        latest->has_request = true;
    }
    latest->asked.notify_all();
}

int latest_picture_take(LatestPicture *latest, FinishedPicture *picture) {
    std::lock_guard<std::mutex> guard(latest->lock);
    if (!latest->has_finished) {
        return 0;
    }
    *picture = std::move(latest->finished_picture);
    latest->finished_picture = FinishedPicture();
    latest->has_finished = false;
    return 1;
}

int latest_picture_busy(LatestPicture *latest) {
    std::lock_guard<std::mutex> guard(latest->lock);
    return latest->has_request || latest->control != nullptr;
}

long long latest_picture_cancelled(LatestPicture *latest) {
    std::lock_guard<std::mutex> guard(latest->lock);
    return latest->cancelled;
}
