// SDL's events become the window's messages: keys with their virtual-key
// codes, button presses at client coordinates, size changes, exposure and
// closing. The timers run on SDL's millisecond clock.
#include "desktop.h"

static int client_width = 0;
static int client_height = 0;

void remember_client_size(int width, int height) {
    client_width = width;
    client_height = height;
}

uint64_t host_now_ms() {
    return SDL_GetTicks64();
}

static LPARAM point_lparam(int x, int y) {
    return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xffff) << 16 |
                               (static_cast<uint32_t>(x) & 0xffff));
}

static void post_key(const SDL_KeyboardEvent *key) {
    const int code = virtual_key(key->keysym.sym, key->keysym.scancode);
    if (code == 0) {
        return;
    }
    // With Alt held, and for F10, Windows sends system keys.
    const UINT message =
        (key->keysym.mod & KMOD_ALT) != 0 || code == 0x79 ? WM_SYSKEYDOWN : WM_KEYDOWN;
    post_message(main_window(), message, static_cast<WPARAM>(code), key_lparam(key));
}

static void post_window_event(const SDL_WindowEvent *event) {
    switch (event->event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (event->data1 != client_width || event->data2 != client_height) {
            remember_client_size(event->data1, event->data2);
            // Sent while the program waits for messages, ahead of what is queued.
            send_size_message();
        }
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
                         point_lparam(event->button.x, event->button.y));
        } else if (event->button.button == SDL_BUTTON_RIGHT) {
            post_message(main_window(), WM_RBUTTONDOWN, 0,
                         point_lparam(event->button.x, event->button.y));
        }
        break;
    case SDL_WINDOWEVENT:
        post_window_event(&event->window);
        break;
    case SDL_QUIT: // also Ctrl+C in the terminal
        post_message(main_window(), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void host_wait_input(int has_deadline, uint64_t deadline_ms) {
    SDL_Event event;
    int got;
    if (has_deadline) {
        const uint64_t now = SDL_GetTicks64();
        const uint64_t wait = deadline_ms > now ? deadline_ms - now : 0;
        got = SDL_WaitEventTimeout(&event, static_cast<int>(wait > 60000 ? 60000 : wait));
    } else {
        got = SDL_WaitEvent(&event);
    }
    if (!got) {
        return;
    }
    post_event_messages(&event);
    // Everything that has arrived goes into the queue at once, ahead of the timer.
    while (SDL_PollEvent(&event)) {
        post_event_messages(&event);
    }
}
