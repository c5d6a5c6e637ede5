// P: the poster of the view at the options' size (twice the window's
// unless --poster says otherwise) and supersampling, from the orbit of the
// view's full picture when it is done, to the current folder.
#include "hosts/deep-desktop/window_state.h"

#include "deep/deep_band_renderer.h"

#include <ctime>

namespace {

// Twice the window, kept within the largest side.
void default_size(const DeepWindow *w, int *width, int *height) {
    const double largest = w->width > w->height ? w->width : w->height;
    const double k = 2.0 * largest <= deep_side_limit ? 2.0 : deep_side_limit / largest;
    *width = static_cast<int>(w->width * k);
    *height = static_cast<int>(w->height * k);
    *width = *width < 1 ? 1 : *width;
    *height = *height < 1 ? 1 : *height;
}

} // namespace

void poster_key(DeepWindow *w) {
    if (w->poster != nullptr) {
        poster_stop(w->poster);
        w->poster = nullptr;
        say(w, "poster cancelled");
        return;
    }
    DeepPictureOrder order;
    order.location = w->location;
    order.width = w->options.poster_width;
    order.height = w->options.poster_height;
    if (order.width == 0) {
        default_size(w, &order.width, &order.height);
    }
    order.supersample = w->options.supersample;
    deep_colouring_named(colouring_name(w->colouring), &order.colouring);
    const bool done = w->full.serial == w->serial && w->full.prepared != nullptr;
    const std::string path = saved_picture_name(".", static_cast<long long>(std::time(nullptr)),
                                                "zephyrquill-deep-poster-");
    w->poster =
        poster_start(order, done ? w->full.prepared : nullptr, path, wake_window, &w->wake_event);
    say(w, w->poster != nullptr ? "poster " + std::to_string(order.width) + "x" +
                                      std::to_string(order.height) + " to " + path.substr(2)
                                : std::string("no poster: no thread to render it"));
}

void poster_check(DeepWindow *w) {
    std::string outcome;
    if (w->poster != nullptr && poster_ended(w->poster, &outcome)) {
        poster_stop(w->poster);
        w->poster = nullptr;
        say(w, outcome);
    }
}
