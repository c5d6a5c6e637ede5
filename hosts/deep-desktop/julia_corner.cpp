// The corner's thread: the newest point only, row by row so that a newer
// one stops it within a row.
#include "hosts/deep-desktop/julia_corner.h"

#include "bands/request_thread.h"
#include "deep/perturbation.h"

// Renders one Julia picture at a time on a background thread and keeps the newest finished one
// until it is taken. An ask overwrites the single waiting request and cancels the render under
// way, so requests do not queue up. The thread copies the request under the lock, renders with the
// lock free and stores the picture only if neither a newer request nor a stop came meanwhile.
// requests.lock guards request, has_picture and picture; finished is called with the lock free, so
// it may call julia_corner_take.
struct JuliaCorner {
    BandPool *pool = nullptr; // none: the corner renders on its own thread
    void (*finished)(void *context);
    void *context;
    RequestThread requests;
    JuliaRequest request;
    bool has_picture = false;
    JuliaPicture picture;
};

bool julia_rows(const JuliaRequest &request, int first_row, int row_count, uint32_t *counts,
                float *smooth, const RenderControl *control) {
    // At height 200 a pixel is 4 / 200 = 0.02 wide, and row 0 lies at y = -(0.5 - 100) * 0.02 =
    // 1.99.
    const double p = 4.0 / request.height;
    for (int row = 0; row < row_count; ++row) {
        if (control != nullptr && control->is_cancelled()) {
            return false;
        }
        const double y = -(first_row + row + 0.5 - 0.5 * request.height) * p;
        for (int column = 0; column < request.width; ++column) {
            double zr = (column + 0.5 - 0.5 * request.width) * p;
            double zi = y;
            // Stays 0 for a point that does not leave within the iterations; k starts at 1 so that
            // no escape looks like that.
            uint32_t count = 0;
            for (uint32_t k = 1; k <= request.iterations; ++k) {
                // t holds the new real part back until zi has been computed from the old zr.
                const double t = zr * zr - zi * zi + request.c_re;
                zi = 2.0 * zr * zi + request.c_im;
                zr = t;
                if (zr * zr + zi * zi > 4.0) {
                    count = k;
                    break;
                }
            }
            // Counted from the first row asked for: row first_row lands at the start of counts and
            // smooth.
            const size_t at = static_cast<size_t>(row) * request.width + column;
            counts[at] = count;
            smooth[at] =
                count != 0 ? deep_smooth_value(count, zr, zi, request.c_re, request.c_im) : 0.0f;
        }
    }
    return true;
}

namespace {

void render_corners(void *owner) {
    JuliaCorner *corner = static_cast<JuliaCorner *>(owner);
    std::unique_lock<std::mutex> guard(corner->requests.lock);
    while (request_thread_wait(&corner->requests, guard)) {
        const JuliaRequest request = corner->request;
        corner->requests.has_request = false;
        RenderControl control;
        // An ask cancels through this pointer under the lock, so it is set and cleared under the
        // lock, before control goes out of scope.
        corner->requests.control = &control;
        guard.unlock();
        JuliaPicture picture;
        picture.request = request;
        const size_t pixels = static_cast<size_t>(request.width) * request.height;
        std::vector<uint32_t> counts(pixels);
        std::vector<float> smooth(pixels);
        const bool done =
            julia_rows(request, 0, request.height, counts.data(), smooth.data(), &control);
        if (done) {
            picture.rgb.resize(3 * pixels);
            const EscapeValues values{pixels, nullptr, counts.data(), smooth.data()};
            colour_pixels(request.colouring, values, picture.rgb.data());
        }
        guard.lock();
        corner->requests.control = nullptr;
        // A render can finish just before an ask cancels it; has_request catches that case and the
        // outdated picture is dropped.
        if (!done || corner->requests.has_request || corner->requests.stopping) {
            continue;
        }
        corner->picture = std::move(picture);
        corner->has_picture = true;
        guard.unlock();
        corner->finished(corner->context);
        guard.lock();
    }
}

} // namespace

JuliaCorner *julia_corner_start(void (*finished)(void *context), void *context) {
    return request_thread_new<JuliaCorner>(nullptr, finished, context, render_corners);
}

void julia_corner_stop(JuliaCorner *corner) {
    request_thread_stop(&corner->requests);
    delete corner;
}

void julia_corner_ask(JuliaCorner *corner, const JuliaRequest &request) {
    {
        std::lock_guard<std::mutex> guard(corner->requests.lock);
        corner->request = request;
        corner->requests.has_request = true;
        request_thread_cancel(&corner->requests);
    }
    corner->requests.asked.notify_one();
}

bool julia_corner_take(JuliaCorner *corner, JuliaPicture *picture) {
    std::lock_guard<std::mutex> guard(corner->requests.lock);
    if (!corner->has_picture) {
        return false;
    }
    *picture = std::move(corner->picture);
    corner->has_picture = false;
    return true;
}
