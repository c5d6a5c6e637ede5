// What the window's pieces share: the view, the picture shown and where it
// now lies, the places, and what the status line says.
#pragma once

#include "deep-autopilot/deep_autopilot.h"
#include "hosts/deep-desktop/deep_window.h"
#include "hosts/deep-desktop/julia_corner.h"
#include "hosts/deep-desktop/places.h"
#include "hosts/deep-desktop/poster_key.h"
#include "hosts/deep-desktop/view_render.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <string>

// Where the shown picture's view lies in the window: its centre at the
// window's centre plus (x, y), magnified by `scale` (drawable pixels).
struct Placement {
    double x = 0.0;
    double y = 0.0;
    double scale = 1.0;
};

// One wheel notch followed to its full picture (window_latency.cpp).
struct LatencyWatch {
    FILE *file = nullptr; // null: not asked for
    bool following = false;
    std::chrono::steady_clock::time_point at;
    Uint32 queued_ms = 0;
    uint64_t serial = 0;
    double moved_ms = -1.0;
    double coarse_ms = -1.0;
};

struct DeepWindow {
    DeepWindowOptions options;
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    TTF_Font *font = nullptr;
    ViewRender *render = nullptr;
    Uint32 wake_event = 0; // pushed by the render thread after each pass

    int width = 0; // the drawable size, in the screen's pixels
    int height = 0;
    double pixels_per_point = 1.0; // drawable pixels per window coordinate

    DeepLocation location;
    // Zoom steps about one point, with no other move between, are taken
    // from where they started (zoom_from, the pointer at zoom_x, zoom_y) by
    // zoom_quarters in all: in and out again is back there exactly.
    bool zooming = false;
    DeepLocation zoom_from;
    double zoom_x = 0.0;
    double zoom_y = 0.0;
    long zoom_quarters = 0;
    uint64_t serial = 0; // of the view asked for last
    bool auto_iterations = true;
    int colouring = 0;
    Places places;
    bool flying = false; // the deep autopilot moves the view
    DeepAutopilot flight;

    // The picture shown, of the view `shown_serial`, rendered at `shown_scale`
    // for a view shown_width x shown_height.
    SDL_Texture *texture = nullptr;
    int texture_width = 0;
    int texture_height = 0;
    int shown_width = 0;
    int shown_height = 0;
    int shown_scale = 0;
    uint64_t shown_serial = 0;
    Placement placement;
    ViewPicture full;   // the full picture of the current view, once done
    double seconds = 0; // its render time
    bool save_when_done = false;

    // J: the corner's Julia set of the point under the pointer.
    JuliaCorner *julia = nullptr;
    bool julia_on = false;
    bool julia_asked = false; // julia_request was asked for since J
    JuliaRequest julia_request;
    SDL_Texture *julia_texture = nullptr; // the newest corner done

    PosterRun *poster = nullptr; // P: the poster in progress
    LatencyWatch latency;

    bool dragging = false;
    bool drag_remembered = false;
    double pointer_x = -1.0; // drawable pixels; negative: outside
    double pointer_y = -1.0;
    std::chrono::steady_clock::time_point last_wheel;
    bool help = false;
    bool fullscreen = false;
    bool quit = false;
    std::string message; // shown in the status line until message_until
    std::chrono::steady_clock::time_point message_until;
};

// deep_window.cpp: pushes the wake event (context: its type) from any thread.
void wake_window(void *context);

// window_view.cpp: the view and its moves. Every move asks for the new view
// and moves the shown picture along at once.
DeepLocation whole_set();
void ask_view(DeepWindow *w);
void go_to(DeepWindow *w, const DeepLocation &location, bool remember);
void pan_view(DeepWindow *w, double dx, double dy);
void zoom_view(DeepWindow *w, double x, double y, long quarters, bool remember);
void take_pictures(DeepWindow *w);
void say(DeepWindow *w, const std::string &message);
const char *colouring_name(int index);
extern const int colouring_count;

// window_input.cpp: an event of SDL's, acted on.
void handle_event(DeepWindow *w, const SDL_Event &event);
void save_picture(DeepWindow *w);
void poster_key(DeepWindow *w);          // starts a poster of the view, or cancels it
void poster_check(DeepWindow *w);        // says what became of a poster that ended
void window_size_changed(DeepWindow *w); // reads the drawable size again

// window_draw.cpp: the picture, the status line and the help.
void draw_window(DeepWindow *w);

// window_latency.cpp: the latency log, when ZEPHYRQUILL_DEEP_LATENCY asks
// for one: opened and closed, a wheel notch handled, a frame presented.
void latency_open(DeepWindow *w);
void latency_close(DeepWindow *w);
void latency_wheel(DeepWindow *w, Uint32 event_ticks);
void latency_presented(DeepWindow *w);

// window_julia.cpp: J's corner switched, kept asked for the point under the
// pointer, its pictures taken as they come, and drawn.
void julia_toggle(DeepWindow *w);
void julia_follow(DeepWindow *w);
void julia_take(DeepWindow *w);
void julia_draw(DeepWindow *w);
