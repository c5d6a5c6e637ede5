// The window's latency, logged on request (ZEPHYRQUILL_DEEP_LATENCY names
// the file; bench/deep-window-latency.py reads it): for each wheel notch,
// the milliseconds from the event's handling to the first present of the
// moved picture, to the present of the view's coarse pass and to that of
// its full picture, and how long the event had waited in SDL's queue.
#include "hosts/deep-desktop/window_state.h"

#include <cstdio>
#include <cstdlib>

namespace {

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

std::string ms_text(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return ms >= 0.0 ? text : "-";
}

// Ends the line of the notch being followed ("-" for a pass never shown:
// a newer view came first).
void finish_line(DeepWindow *w, double full_ms) {
    LatencyWatch &watch = w->latency;
    std::fprintf(watch.file, "wheel %llu queued %u ms moved %s ms coarse %s ms full %s ms\n",
                 static_cast<unsigned long long>(watch.serial), watch.queued_ms,
                 ms_text(watch.moved_ms).c_str(), ms_text(watch.coarse_ms).c_str(),
                 ms_text(full_ms).c_str());
    std::fflush(watch.file);
    watch.following = false;
}

} // namespace

void latency_open(DeepWindow *w) {
    const char *path = std::getenv("ZEPHYRQUILL_DEEP_LATENCY");
    if (path != nullptr && *path != '\0') {
        w->latency.file = std::fopen(path, "w");
        if (w->latency.file == nullptr) {
            std::fprintf(stderr, "zephyrquill-deep: cannot log the latency to %s\n", path);
        }
    }
}

void latency_close(DeepWindow *w) {
    if (w->latency.file != nullptr) {
        if (w->latency.following) {
            finish_line(w, -1.0);
        }
        std::fclose(w->latency.file);
        w->latency.file = nullptr;
    }
}

void latency_wheel(DeepWindow *w, Uint32 event_ticks) {
    LatencyWatch &watch = w->latency;
    if (watch.file == nullptr) {
        return;
    }
    if (watch.following) {
        finish_line(w, -1.0);
    }
    watch.following = true;
    watch.at = std::chrono::steady_clock::now();
    watch.queued_ms = SDL_GetTicks() - event_ticks;
    watch.serial = w->serial;
    watch.moved_ms = watch.coarse_ms = -1.0;
}

void latency_presented(DeepWindow *w) {
    LatencyWatch &watch = w->latency;
    if (!watch.following) {
        return;
    }
    const double ms = milliseconds_since(watch.at);
    if (watch.moved_ms < 0.0) {
        watch.moved_ms = ms;
    }
    if (w->shown_serial != watch.serial) {
        return;
    }
    if (w->shown_scale > 1 && watch.coarse_ms < 0.0) {
        watch.coarse_ms = ms;
    } else if (w->shown_scale == 1) {
        finish_line(w, ms);
    }
}
