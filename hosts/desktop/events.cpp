// SDL's events become the window's messages: keys with their virtual-key
// codes, button presses at client coordinates, size changes, exposure and
// closing. The timers run on SDL's millisecond clock. A quit signal closes
// the window as its close button does.
#include "hosts/desktop/desktop.h"

#include "hosts/desktop/event_wait.h"
#include "hosts/desktop/quit_signals.h"

// A size change seen while a modal box was open, not yet sent.
static int size_change_waiting = 0;

uint64_t host_now_ms() {
    return SDL_GetTicks64();
}

static void post_key(const SDL_KeyboardEvent *key) {
    const KeyPress press = key_press(key);
    if (press.code != 0) {
        post_key_press(press);
    }
}

static void post_window_event(const SDL_WindowEvent *event) {
    switch (event->event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Sent while the program waits for messages, ahead of what is queued.
        report_client_size(event->data1, event->data2);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        InvalidateRect(main_window(), NULL, FALSE);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        post_message(main_window(), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void post_event_messages(const SDL_Event *event) {
    if (!window_exists()) {
        return;
    }
    switch (event->type) {
    case SDL_KEYDOWN:
        post_key(&event->key);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event->button.button == SDL_BUTTON_LEFT) {
            post_message(main_window(), WM_LBUTTONDOWN, 0,
                         MAKELPARAM(event->button.x, event->button.y));
        } else if (event->button.button == SDL_BUTTON_RIGHT) {
            post_message(main_window(), WM_RBUTTONDOWN, 0,
                         MAKELPARAM(event->button.x, event->button.y));
        }
        break;
    case SDL_WINDOWEVENT:
        post_window_event(&event->window);
        break;
    case SDL_QUIT: // the session asks every program to end
        post_message(main_window(), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void hold_main_window_event(const SDL_Event *event) {
    if (event->type != SDL_WINDOWEVENT || !window_exists()) {
        return;
    }
    if (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        size_change_waiting = 1;
    }
    if (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
        event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        present_last_picture();
    }
}

void release_main_window() {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
}

// What is due before waiting: the window closing on a quit signal, or the
// size message a box held back. Returns whether anything was posted or sent.
static int deliver_held_messages() {
    if (quit_signal_waiting()) {
        take_quit_signal();
        post_message(main_window(), WM_CLOSE, 0, 0);
        return 1;
    }
    if (size_change_waiting) {
        size_change_waiting = 0;
        int width;
        int height;
        host_client_size(&width, &height);
        return report_client_size(width, height);
    }
    return 0;
}

// Waits in short steps: a quit signal is seen within one step even when it
// arrived just before a wait began.
void host_wait_input(int has_deadline, uint64_t deadline_ms) {
    constexpr uint64_t step_ms = 50;
    SDL_Event event;
    for (;;) {
        if (window_exists() && deliver_held_messages()) {
            return;
        }
        uint64_t wait = step_ms;
        if (has_deadline) {
            const uint64_t now = SDL_GetTicks64();
            if (now >= deadline_ms) {
                return;
            }
            wait = deadline_ms - now < step_ms ? deadline_ms - now : step_ms;
        }
        if (wait_for_event(&event, static_cast<int>(wait))) {
            break;
        }
    }
    post_event_messages(&event);
    // Everything that has arrived goes into the queue at once, ahead of the timer.
    while (SDL_PollEvent(&event)) {
        post_event_messages(&event);
    }
}
