// The box's own event loop: it answers the box's events, keeps the main
// window presentable and drops input meant for it, as Windows disables the
// owner of a modal box.
#include "hosts/desktop/box_window.h"

#include "hosts/desktop/box_drawing.h"
#include "hosts/desktop/box_font.h"
#include "hosts/desktop/desktop.h"
#include "hosts/desktop/event_wait.h"
#include "hosts/desktop/quit_signals.h"
#include "hosts/desktop/x11_dialog.h"

#include <cstdio>
#include <string>

struct OpenBox {
    SDL_Window *window;
    Uint32 id;
    SDL_Surface *picture;
    BoxLayout layout;
    int pressed_on_button;
};

static int refuse(const std::string &why) {
    std::fprintf(stderr, "zephyrquill: cannot show the message box window: %s\n", why.c_str());
    return 0;
}

static void present(const OpenBox &box) {
    SDL_Surface *screen = SDL_GetWindowSurface(box.window);
    if (screen != NULL && SDL_BlitSurface(box.picture, NULL, screen, NULL) == 0) {
        SDL_UpdateWindowSurface(box.window);
    }
}

// Centred over the main window, kept on the screen's positive side.
static void place_over_main_window(int width, int height, int *x, int *y) {
    int main_x = 0;
    int main_y = 0;
    int main_width = width;
    int main_height = height;
    if (desktop_window != NULL) {
        SDL_GetWindowPosition(desktop_window, &main_x, &main_y);
        SDL_GetWindowSize(desktop_window, &main_width, &main_height);
    }
    *x = main_x + (main_width - width) / 2;
    *y = main_y + (main_height - height) / 2;
    *x = *x > 0 ? *x : 0;
    *y = *y > 0 ? *y : 0;
}

static int is_dismiss_key(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

// Whether the event ends the box.
static int answer_event(OpenBox *box, const SDL_Event &event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        return event.key.windowID == box->id && is_dismiss_key(event.key.keysym.sym);
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.windowID == box->id && event.button.button == SDL_BUTTON_LEFT) {
            box->pressed_on_button = is_on_button(box->layout, event.button.x, event.button.y);
        }
        return 0;
    case SDL_MOUSEBUTTONUP:
        // As with a button on Windows: pressed and released on it.
        if (event.button.windowID == box->id && event.button.button == SDL_BUTTON_LEFT) {
            const int clicked =
                box->pressed_on_button && is_on_button(box->layout, event.button.x, event.button.y);
            box->pressed_on_button = 0;
            return clicked;
        }
        return 0;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != box->id) {
            hold_main_window_event(&event);
            return 0;
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN) {
            present(*box);
        }
        return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_QUIT:
        post_message(main_window(), WM_CLOSE, 0, 0);
        return 1;
    default:
        return 0; // among them all input to the main window
    }
}

static void run_box(OpenBox *box) {
    present(*box);
    for (;;) {
        if (quit_signal_waiting()) {
            return; // the message loop takes the signal once the box is gone
        }
        SDL_Event event;
        // Not longer than this between looks at the signals.
        if (wait_for_event(&event, 50) && answer_event(box, event)) {
            return;
        }
    }
}

int show_box_window(const char *caption, const char *text) {
    std::string problem;
    TTF_Font *font = box_font(&problem);
    if (font == NULL) {
        return refuse(problem);
    }
    const std::string missing = unrenderable_character(font, text);
    if (!missing.empty()) {
        return refuse("its font has no glyph for " + missing + " in the text");
    }
    OpenBox box = {};
    if (!layout_box(font, text, &box.layout)) {
        return refuse(std::string("cannot measure the text: ") + TTF_GetError());
    }
    box.picture = draw_box(font, box.layout);
    if (box.picture == NULL) {
        return refuse(std::string("cannot draw the text: ") + SDL_GetError());
    }
    int x;
    int y;
    place_over_main_window(box.layout.width, box.layout.height, &x, &y);
    box.window =
        SDL_CreateWindow(caption, x, y, box.layout.width, box.layout.height, SDL_WINDOW_HIDDEN);
    if (box.window == NULL) {
        SDL_FreeSurface(box.picture);
        return refuse(std::string("the window system refused it: ") + SDL_GetError());
    }
    box.id = SDL_GetWindowID(box.window);
    if (desktop_window != NULL) {
        SDL_SetWindowModalFor(box.window, desktop_window); // where the system has it
    }
    mark_modal_dialog(box.window);
    SDL_ShowWindow(box.window);
    SDL_RaiseWindow(box.window);
    run_box(&box);
    SDL_DestroyWindow(box.window);
    SDL_FreeSurface(box.picture);
    return 1;
}
