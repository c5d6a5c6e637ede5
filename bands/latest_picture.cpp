// One thread that waits for a request, renders it on the pool through the
// band pipeline and keeps it: the asker's thread only swaps requests and
// pictures under a lock, never renders.
#include "bands/latest_picture.h"

#include "bands/large_render.h"
#include "bands/request_thread.h"

#include <cstring>
#include <new>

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

    RequestThread requests;
    Request request;      // the newest, not yet started
    PictureKey rendering; // the key in progress, or empty
    PictureKey last_finished;
    bool has_finished = false;
    FinishedPicture finished_picture;
    long long cancelled = 0;
};

static void render_requests(void *owner) {
    LatestPicture *latest = static_cast<LatestPicture *>(owner);
    LargeRenderBuffers buffers;
    std::unique_lock<std::mutex> guard(latest->requests.lock);
    while (request_thread_wait(&latest->requests, guard)) {
        Request request = std::move(latest->request);
        latest->requests.has_request = false;
        RenderControl control;
        latest->requests.control = &control;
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
        latest->requests.control = nullptr;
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
    return request_thread_new<LatestPicture>(pool, finished, context, render_requests);
}

void latest_picture_stop(LatestPicture *latest) {
    request_thread_stop(&latest->requests);
    delete latest;
}

void latest_picture_ask(LatestPicture *latest, const BandRenderer &renderer,
                        std::shared_ptr<const void> keep) {
    {
        std::lock_guard<std::mutex> guard(latest->requests.lock);
        const bool in_progress =
            latest->requests.control != nullptr && latest->rendering == renderer.key;
        // An older request still waiting is dropped whatever happens.
        latest->requests.has_request = false;
        if (in_progress) {
            return;
        }
        request_thread_cancel(&latest->requests);
        if (latest->last_finished == renderer.key) {
            return;
        }
        latest->request = Request{renderer, std::move(keep)};
        latest->requests.has_request = true;
    }
    latest->requests.asked.notify_all();
}

int latest_picture_take(LatestPicture *latest, FinishedPicture *picture) {
    std::lock_guard<std::mutex> guard(latest->requests.lock);
    if (!latest->has_finished) {
        return 0;
    }
    *picture = std::move(latest->finished_picture);
    latest->finished_picture = FinishedPicture();
    latest->has_finished = false;
    return 1;
}

int latest_picture_busy(LatestPicture *latest) {
    std::lock_guard<std::mutex> guard(latest->requests.lock);
    return latest->requests.has_request || latest->requests.control != nullptr;
}

long long latest_picture_cancelled(LatestPicture *latest) {
    std::lock_guard<std::mutex> guard(latest->requests.lock);
    return latest->cancelled;
}
