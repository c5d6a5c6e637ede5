// The window's start and its loop: events are handled as they come; while
// a render runs the loop also wakes a few times a second for the status
// line's progress, and the render thread wakes it after each pass. A
// flying autopilot steps between the events.
#include "hosts/deep-desktop/deep_window.h"

#include "hosts/common/threads_option.h"
#include "hosts/deep-desktop/deep_autopilot_hook.h"
#include "hosts/deep-cli/deep_files.h"
#include "hosts/desktop/display_open.h"
#include "hosts/desktop/font_finder.h"
#include "hosts/deep-desktop/window_state.h"

#include "zq_version.h"

#include <cstdio>
#include <cstdlib>

void set_window_icon(SDL_Window *window); // hosts/desktop/window_icon.cpp

void wake_window(void *context) {
    SDL_Event event = {};
    event.type = *static_cast<Uint32 *>(context);
    SDL_PushEvent(&event);
}

namespace {

// The status line's font, at 14 of the window's points.
TTF_Font *open_font(double pixels_per_point) {
    std::string problem;
    const std::string path = find_box_font(std::getenv("ZEPHYRQUILL_BOX_FONT"), &problem);
    TTF_Font *font = nullptr;
    if (!path.empty() && (TTF_WasInit() || TTF_Init() == 0)) {
        font = TTF_OpenFont(path.c_str(), static_cast<int>(14.0 * pixels_per_point + 0.5));
    }
    if (font == nullptr) {
        std::fprintf(stderr, "zephyrquill-deep: no text in the window: %s\n",
                     problem.empty() ? TTF_GetError() : problem.c_str());
    }
    return font;
}

bool open_window(DeepWindow *w) {
    w->window =
        SDL_CreateWindow("Zephyrquill Deep", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 960,
                         600, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (w->window == nullptr) {
        return false;
    }
    set_window_icon(w->window);
    w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (w->renderer == nullptr) {
        w->renderer = SDL_CreateRenderer(w->window, -1, 0);
    }
    if (w->renderer == nullptr) {
        return false;
    }
    // Shown once it has its renderer: an OpenGL one makes SDL create the
    // window anew, and the first would flash by.
    SDL_ShowWindow(w->window);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_size_changed(w);
    w->font = open_font(w->pixels_per_point);
    return true;
}

void run_loop(DeepWindow *w) {
    ask_view(w);
    if (w->options.seed_given) {
        say(w, deep_autopilot_toggle(w));
    }
    bool dirty = true;
    while (!w->quit) {
        if (dirty) {
            draw_window(w);
            dirty = false;
        }
        uint64_t serial = 0;
        int scale = 0;
        double done = 0.0;
        const bool busy = view_render_progress(w->render, &serial, &scale, &done);
        const bool message =
            std::chrono::steady_clock::now() < w->message_until || w->poster != nullptr;
        // A gliding flight takes a step a frame; a looking one waits for
        // its picture like any render.
        const bool gliding = deep_autopilot_fly(w);
        SDL_Event event;
        const int got = gliding           ? SDL_WaitEventTimeout(&event, 16)
                        : busy || message ? SDL_WaitEventTimeout(&event, 200)
                                          : SDL_WaitEvent(&event);
        dirty = true; // a timeout too: progress, or a message's end
        if (got == 0) {
            continue;
        }
        do {
            if (event.type == w->wake_event) {
                take_pictures(w);
                julia_take(w);
                poster_check(w);
            } else {
                handle_event(w, event);
            }
        } while (!w->quit && SDL_PollEvent(&event) != 0);
        julia_follow(w); // the point under the pointer may have moved, or the view
    }
}

} // namespace

int run_deep_window(const DeepWindowOptions &options) {
    DeepWindow w;
    w.options = options;
    w.location = whole_set();
    const char *path = options.path;
    if (path != nullptr) {
        std::string problem;
        if (!read_location_file(path, &w.location, &problem) ||
            !(problem = deep_location_problem(w.location)).empty()) {
            std::fprintf(stderr, "zephyrquill-deep: cannot open %s: %s\n", path, problem.c_str());
            return 2;
        }
        w.auto_iterations = false;
    }
    // The window's class (WM_CLASS on X11, the app id on Wayland) is the deep
    // explorer's own id, which its menu entry names as StartupWMClass.
    setenv("SDL_VIDEO_X11_WMCLASS", ZQ_DEEP_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZQ_DEEP_APP_ID, 0);
    SDL_SetMainReady();
    if (!has_display()) {
        std::fprintf(stderr,
                     "zephyrquill-deep: no display to open the window on (%s).\n"
                     "Run it on a desktop, or use 'zephyrquill-deep render' for pictures.\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int status = 0;
    w.wake_event = SDL_RegisterEvents(1);
    w.render = view_render_start(large_picture_pool(), wake_window, &w.wake_event);
    w.julia = julia_corner_start(wake_window, &w.wake_event);
    if (w.render == nullptr || w.julia == nullptr || !open_window(&w)) {
        std::fprintf(stderr, "zephyrquill-deep: cannot open the window: %s\n", SDL_GetError());
        status = 1;
    } else {
        latency_open(&w);
        run_loop(&w);
        latency_close(&w);
    }
    if (w.render != nullptr) {
        view_render_stop(w.render);
    }
    if (w.julia != nullptr) {
        julia_corner_stop(w.julia);
    }
    if (w.poster != nullptr) {
        poster_stop(w.poster); // cancelled: a poster is written whole or not at all
    }
    for (SDL_Texture *texture : {w.texture, w.julia_texture}) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    if (w.font != nullptr) {
        TTF_CloseFont(w.font);
        TTF_Quit();
    }
    if (w.renderer != nullptr) {
        SDL_DestroyRenderer(w.renderer);
    }
    if (w.window != nullptr) {
        SDL_DestroyWindow(w.window);
    }
    SDL_Quit();
    return status;
}
