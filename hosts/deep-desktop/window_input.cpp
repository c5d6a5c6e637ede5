// The keys and the mouse: every event acts at once, on the view and on the
// picture shown; the render follows on its own thread.
#include "deep/location_file.h"
#include "hosts/deep-cli/deep_files.h"
#include "hosts/deep-desktop/deep_autopilot_hook.h"
#include "hosts/deep-desktop/window_state.h"

#include <ctime>

namespace {

// Zoom steps in quarters of a doubling: a notch of the wheel zooms by the
// square root of 2, the keys and clicks by 2.
constexpr long wheel_quarters = 2;
constexpr long key_quarters = 4;

// Drawable pixels from the centre of the window point (x, y).
void from_centre(const DeepWindow *w, double x, double y, double *cx, double *cy) {
    *cx = x * w->pixels_per_point + 0.5 - 0.5 * w->width;
    *cy = y * w->pixels_per_point + 0.5 - 0.5 * w->height;
}

// Computed as a double, so doubling a large limit cannot wrap before it is clamped. At the low
// end, 20 halved is 10 and becomes 16.
void set_iterations(DeepWindow *w, double factor) {
    double limit = w->location.iterations * factor;
    limit = limit < 16.0 ? 16.0 : limit > deep_iteration_limit ? deep_iteration_limit : limit;
    w->auto_iterations = false;
    w->location.iterations = static_cast<uint32_t>(limit);
    ask_view(w);
}

void copy_location(DeepWindow *w) {
    if (SDL_SetClipboardText(deep_location_toml(w->location).c_str()) == 0) {
        say(w, "location copied");
    } else {
        say(w, std::string("cannot copy: ") + SDL_GetError());
    }
}

void paste_location(DeepWindow *w) {
    char *text = SDL_GetClipboardText();
    // A null text is treated as an empty one. The copy lets SDL's buffer be freed at once, ahead
    // of the branches.
    const std::string pasted = text != nullptr ? text : "";
    SDL_free(text);
    DeepLocation location;
    std::string problem;
    if (pasted.empty()) {
        say(w, "nothing to paste: the clipboard holds no text");
    } else if (!pasted_location(pasted, &location, &problem)) {
        say(w, "the pasted text is no location: " + problem);
    } else {
        // The pasted location brings its own iterations, so the count is marked as set by hand
        // before go_to runs.
        w->auto_iterations = false;
        go_to(w, location, true);
    }
}

// here goes in as the current place, which the step keeps on the other stack, and comes out as the
// new one. That is why go_to gets false here, where a paste and Home pass true.
void go_back(DeepWindow *w, bool forward) {
    DeepLocation here = w->location;
    if (forward ? places_forward(&w->places, &here) : places_back(&w->places, &here)) {
        w->location = here;
        go_to(w, here, false);
    } else {
        say(w, forward ? "nothing ahead" : "nothing behind");
    }
}

void toggle_fullscreen(DeepWindow *w) {
    w->fullscreen = !w->fullscreen;
    // Asks SDL for the change only; the new size comes back as a window event and is dealt with in
    // size_changed.
    SDL_SetWindowFullscreen(w->window, w->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Successive wheel notches make one place to go back to.
bool wheel_starts_place(DeepWindow *w) {
    const auto now = std::chrono::steady_clock::now();
    // last_wheel moves with each notch, so the pause counts and not the total time: after a rest,
    // notches at 0, 0.8 and 1.6 seconds make one place.
    const bool starts = now - w->last_wheel > std::chrono::seconds(1);
    w->last_wheel = now;
    return starts;
}

// Handles keys by their code; those that stand for a character, such as + or [, come through
// text_typed instead. With Ctrl held it returns before the plain keys, so Ctrl with an arrow does
// not pan.
void key_down(DeepWindow *w, const SDL_KeyboardEvent &key) {
    const SDL_Keycode code = key.keysym.sym;
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    // An eighth of the height: in a picture 800 pixels high an arrow pans by 100.
    const double step = 0.125 * w->height;
    if (control) {
        switch (code) {
        case SDLK_q:
            w->quit = true;
            break;
        case SDLK_c:
            copy_location(w);
            break;
        case SDLK_v:
            paste_location(w);
            break;
        case SDLK_s:
            save_picture(w);
            break;
        default:
            break;
        }
        return;
    }
    switch (code) {
    case SDLK_LEFT:
        // pan_view moves the picture as a drag does, so the left arrow pushes it to the right to
        // show what lies on the left.
        alt ? go_back(w, false) : pan_view(w, step, 0.0);
        break;
    case SDLK_RIGHT:
        alt ? go_back(w, true) : pan_view(w, -step, 0.0);
        break;
    case SDLK_UP:
        pan_view(w, 0.0, step);
        break;
    case SDLK_DOWN:
        pan_view(w, 0.0, -step);
        break;
    case SDLK_KP_PLUS:
        zoom_view(w, 0.0, 0.0, key_quarters, true);
        break;
    case SDLK_KP_MINUS:
        zoom_view(w, 0.0, 0.0, -key_quarters, true);
        break;
    case SDLK_HOME:
        w->auto_iterations = true;
        go_to(w, whole_set(), true);
        break;
    case SDLK_F1:
        w->help = !w->help;
        break;
    case SDLK_ESCAPE:
        w->help = false;
        break;
    case SDLK_F11:
        toggle_fullscreen(w);
        break;
    case SDLK_SPACE:
        say(w, deep_autopilot_toggle(w));
        break;
    default:
        break;
    }
}

// Characters by what the layout gives: "+" may need Shift, "?" too.
void text_typed(DeepWindow *w, const char *text) {
    // Only a text of a single byte can match; a longer one, such as an accented letter in UTF-8,
    // becomes '\0' and falls to the default.
    switch (text[1] == '\0' ? text[0] : '\0') {
    case '+':
    case '=':
        zoom_view(w, 0.0, 0.0, key_quarters, true);
        break;
    case '-':
        zoom_view(w, 0.0, 0.0, -key_quarters, true);
        break;
    case '[':
        set_iterations(w, 0.5);
        break;
    case ']':
        set_iterations(w, 2.0);
        break;
    case 'c':
    case 'C':
        // Wraps round: after colouring_count - 1 comes 0.
        w->colouring = (w->colouring + 1) % colouring_count;
        ask_view(w);
        break;
    case 'j':
    case 'J':
        julia_toggle(w);
        break;
    case 'p':
    case 'P':
        poster_key(w);
        break;
    case '?':
        w->help = !w->help;
        break;
    default:
        break;
    }
}

void button_down(DeepWindow *w, const SDL_MouseButtonEvent &button) {
    double x = 0.0, y = 0.0;
    from_centre(w, button.x, button.y, &x, &y);
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        // The first press of a double click has begun a drag, and its release has ended it, before
        // the second press zooms. A third press in a row starts a drag again.
        if (button.clicks == 2) {
            zoom_view(w, x, y, key_quarters, true);
        } else {
            w->dragging = true;
            // The place is kept at the first motion, not at the press, so a plain click adds
            // nothing to Back.
            w->drag_remembered = false;
        }
        break;
    case SDL_BUTTON_RIGHT:
        zoom_view(w, x, y, -key_quarters, true);
        break;
    case SDL_BUTTON_X1:
        go_back(w, false);
        break;
    case SDL_BUTTON_X2:
        go_back(w, true);
        break;
    default:
        break;
    }
}

void size_changed(DeepWindow *w) {
    int width = 0, height = 0, points = 0;
    SDL_GetRendererOutputSize(w->renderer, &width, &height);
    SDL_GetWindowSize(w->window, &points, nullptr);
    // Mouse events come in window points and pictures in drawable pixels: 2000 pixels across 1000
    // points give 2. Updated before the early return, because the ratio can change while the pixel
    // size stays.
    w->pixels_per_point = points > 0 ? static_cast<double>(width) / points : 1.0;
    if (width == w->width && height == w->height) {
        return;
    }
    // The zoom keeps the height's span: the picture shown scales with it.
    const double k = w->height > 0 ? static_cast<double>(height) / w->height : 1.0;
    // From 600 to 900 pixels high k is 1.5, so an offset of 40 becomes 60 and the old picture
    // still lies where its view does until the new render comes.
    w->placement.x *= k;
    w->placement.y *= k;
    w->placement.scale *= k;
    w->width = width;
    w->height = height;
    w->zooming = false; // the pixels' size changed
    ask_view(w);
}

} // namespace

void save_picture(DeepWindow *w) {
    // w->full may still belong to an earlier view, which its serial shows. Then nothing is written
    // yet, and save_when_done records the wish.
    if (w->full.serial != w->serial || w->full.rgb.empty()) {
        w->save_when_done = true;
        say(w, "saving once the picture is done");
        return;
    }
    const std::string name = saved_picture_name(".", static_cast<long long>(std::time(nullptr)));
    std::string problem;
    if (write_picture_file(name.c_str(), w->full.rgb.data(), w->full.width, w->full.height,
                           w->full.location, &problem)) {
        // Cuts off the "./" that the folder "." put in front of the name.
        say(w, "saved " + name.substr(2));
    } else {
        say(w, "cannot save " + name.substr(2) + ": " + problem);
    }
}

namespace {

void act_on(DeepWindow *w, const SDL_Event &event) {
    switch (event.type) {
    case SDL_QUIT:
        w->quit = true;
        break;
    case SDL_KEYDOWN:
        key_down(w, event.key);
        break;
    case SDL_TEXTINPUT:
        text_typed(w, event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
        button_down(w, event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            w->dragging = false;
        }
        break;
    case SDL_MOUSEMOTION:
        // Kept in drawable pixels, as the status line and its point need them, not in the event's
        // points.
        w->pointer_x = event.motion.x * w->pixels_per_point;
        w->pointer_y = event.motion.y * w->pixels_per_point;
        if (w->dragging && (event.motion.xrel != 0 || event.motion.yrel != 0)) {
            if (!w->drag_remembered) { // a drag makes one place to go back to
                places_leave(&w->places, w->location);
                w->drag_remembered = true;
            }
            pan_view(w, event.motion.xrel * w->pixels_per_point,
                     event.motion.yrel * w->pixels_per_point);
        }
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The event's own x and y count notches, so the pointer's place has to be asked for.
        SDL_GetMouseState(&x, &y);
        double cx = 0.0, cy = 0.0;
        from_centre(w, x, y, &cx, &cy);
        // A flipped wheel reports the opposite sign; turning it back makes a notch zoom the same
        // way under either setting.
        const int notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (notches != 0) {
            // Three notches in one event make 6 quarters, a zoom of 2 to the power 1.5, about 2.83
            // times.
            zoom_view(w, cx, cy, notches * wheel_quarters, wheel_starts_place(w));
            latency_wheel(w, event.wheel.timestamp);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            // Negative means outside the window; the status line then leaves the point out.
            w->pointer_x = w->pointer_y = -1.0;
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            size_changed(w);
        }
        break;
    default:
        break;
    }
}

} // namespace

// Compares the location before and after the event, so that the single keys and buttons need not
// know about the autopilot.
void handle_event(DeepWindow *w, const SDL_Event &event) {
    const bool flew = w->flying;
    const DeepLocation before = w->location;
    act_on(w, event);
    // Any move by hand (the wheel, a drag, the keys, a paste) ends a flight:
    // its next step would take the view back.
    const DeepLocation &now = w->location;
    // Both flags are needed: an event that itself started or ended the flight, as Space does,
    // leaves nothing to stop here.
    if (flew && w->flying &&
        (now.re != before.re || now.im != before.im || now.zoom != before.zoom ||
         now.iterations != before.iterations)) {
        deep_autopilot_stop(w);
        say(w, "autopilot off");
    }
}

// Gives code outside this file a way to size_changed, which the unnamed namespace hides.
void window_size_changed(DeepWindow *w) {
    size_changed(w);
}
