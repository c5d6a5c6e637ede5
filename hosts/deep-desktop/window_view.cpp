// The view: its moves in high precision (deep/location_moves.h), the shown
// picture carried along as maps do, and the automatic iteration limit.
#include "deep/deep_band_renderer.h"
#include "deep/location_moves.h"
#include "hosts/deep-desktop/window_state.h"

#include <cmath>
#include <cstring>

namespace {

const char *const colourings[] = {"rainbow", "grey"};

// Automatic iterations: raised (doubled) while more than one in a hundred
// of the pixels that escape escapes in the second half of the limit, where
// more of the picture would still come out; never past this by themselves.
// Pixels that never escape are left out: inside the set (proven so early by
// the engine) they would raise the limit for nothing.
constexpr uint32_t auto_iteration_ceiling = 10000000;
constexpr uint64_t near_limit_share = 100;

} // namespace

const int colouring_count = sizeof colourings / sizeof colourings[0];

DeepLocation whole_set() {
    DeepLocation location;
    location.re = "-0.75";
    location.im = "0";
    location.zoom = "1";
    location.iterations = 1000;
    return location;
}

const char *colouring_name(int index) {
    return colourings[index];
}

void say(DeepWindow *w, const std::string &message) {
    w->message = message;
    w->message_until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
}

void ask_view(DeepWindow *w) {
    ViewRequest request;
    request.serial = ++w->serial;
    request.location = w->location;
    request.width = w->width;
    request.height = w->height;
    deep_colouring_named(colourings[w->colouring], &request.colouring);
    w->full = ViewPicture();
    view_render_ask(w->render, request);
}

void go_to(DeepWindow *w, const DeepLocation &location, bool remember) {
    if (remember) {
        places_leave(&w->places, w->location);
    }
    w->location = location;
    w->zooming = false;
    // Somewhere else altogether: the old picture says nothing of it.
    w->placement = Placement();
    w->shown_scale = 0;
    ask_view(w);
}

void pan_view(DeepWindow *w, double dx, double dy) {
    w->location = deep_location_panned(w->location, w->height, dx, dy);
    w->zooming = false;
    w->placement.x += dx;
    w->placement.y += dy;
    ask_view(w);
}

void zoom_view(DeepWindow *w, double x, double y, long quarters, bool remember) {
    if (remember) {
        places_leave(&w->places, w->location);
    }
    if (!w->zooming || x != w->zoom_x || y != w->zoom_y) {
        w->zooming = true;
        w->zoom_from = w->location;
        w->zoom_x = x;
        w->zoom_y = y;
        w->zoom_quarters = 0;
    }
    w->zoom_quarters += quarters;
    // (x, y) from the centre stays put: so does it on the picture shown.
    DeepLocation to = deep_location_zoomed(
        w->zoom_from, w->height, x, y, deep_zoom_by_quarters(w->zoom_from.zoom, w->zoom_quarters));
    to.iterations = w->location.iterations;
    w->location = to;
    const double factor = std::exp2(0.25 * static_cast<double>(quarters));
    w->placement.x = x + factor * (w->placement.x - x);
    w->placement.y = y + factor * (w->placement.y - y);
    w->placement.scale *= factor;
    ask_view(w);
}

void take_pictures(DeepWindow *w) {
    ViewPicture picture;
    while (view_render_take(w->render, &picture)) {
        if (picture.serial != w->serial) {
            continue; // of a view already left
        }
        if (!picture.problem.empty()) {
            say(w, picture.problem);
            continue;
        }
        SDL_Texture *texture =
            SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                              picture.width, picture.height);
        if (texture == nullptr) {
            say(w, std::string("cannot show the picture: ") + SDL_GetError());
            continue;
        }
        SDL_UpdateTexture(texture, nullptr, picture.rgb.data(), 3 * picture.width);
        if (w->texture != nullptr) {
            SDL_DestroyTexture(w->texture);
        }
        w->texture = texture;
        w->texture_width = picture.width;
        w->texture_height = picture.height;
        w->shown_width = w->width;
        w->shown_height = w->height;
        w->shown_scale = picture.scale;
        w->shown_serial = picture.serial;
        w->placement = Placement();
        // A flight sets its own iterations.
        const bool raise = w->auto_iterations && !w->flying &&
                           picture.near_limit * near_limit_share > picture.escaped &&
                           w->location.iterations < auto_iteration_ceiling;
        if (picture.scale == 1) {
            w->seconds = picture.seconds;
            w->full = std::move(picture);
            if (w->save_when_done && !raise) {
                w->save_when_done = false;
                save_picture(w);
            }
        }
        if (raise) {
            w->location.iterations *= 2;
            ask_view(w);
        }
    }
}
