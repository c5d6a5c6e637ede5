// The page's events become the window's messages: keys pressed while the
// canvas has focus, with their virtual-key codes, size changes of the
// window's frame and its close button. The wait for messages returns to
// the page until one of them comes or the timer is due.
#include "hosts/web/web_host.h"

#include "shell/shell.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static void post_and_wake(UINT message, WPARAM wparam, LPARAM lparam) {
    post_message(main_window(), message, wparam, lparam);
    zq_web_wake();
}

static EM_BOOL on_key_event(int, const EmscriptenKeyboardEvent *key, void *) {
    if (!window_exists() || web_box_open || web_replaying) {
        return EM_FALSE;
    }
    const int code = virtual_key(key->key, key->code);
    if (code == 0) {
        return EM_FALSE;
    }
    // The page tells no scan code.
    post_key_press(KeyPress{code, 0, key->altKey, key->repeat});
    zq_web_wake();
    // The page keeps its own shortcuts (with Ctrl or Meta, and the function
    // keys) and Tab, which moves the focus on; the arrows and Space no longer
    // scroll it.
    return !key->ctrlKey && !key->metaKey && code != 0x09 && !(code >= 0x70 && code <= 0x87);
}

void listen_to_page() {
    // The program gets keys only while its window has focus.
    emscripten_set_keydown_callback("#canvas", NULL, EM_FALSE, on_key_event);
}

void stop_listening() {
    emscripten_html5_remove_all_event_listeners();
}

// The frame was resized to a canvas of width x height: WM_SIZE is sent at
// once, as Windows does while the program waits, and the new canvas is
// painted before the page shows it.
extern "C" EMSCRIPTEN_KEEPALIVE void zq_web_resized(int width, int height) {
    // A replay gives the recorded sizes; the page's own comes after it.
    if (web_replaying) {
        return;
    }
    if (!report_client_size(width, height)) {
        return;
    }
    // Resizing the canvas has cleared it.
    InvalidateRect(main_window(), NULL, FALSE);
    UpdateWindow(main_window());
    zq_web_wake();
}

// The frame's close button.
extern "C" EMSCRIPTEN_KEEPALIVE void zq_web_close() {
    if (window_exists() && !web_box_open && !web_replaying) {
        post_and_wake(WM_CLOSE, 0, 0);
    }
}

// Paused: one timer message, while the timer is armed, as the headless
// program's `timer` line gives.
extern "C" EMSCRIPTEN_KEEPALIVE void zq_web_tick() {
    if (window_exists() && timer_is_armed(tick_timer_id)) {
        post_and_wake(WM_TIMER, tick_timer_id, 0);
    }
}

void host_wait_input(int has_deadline, uint64_t deadline_ms) {
    // Paused or held, the timer is never due: only the page's events wake
    // the program.
    if (!has_deadline || web_paused || web_held) {
        zq_web_wait(-1.0);
        return;
    }
    const uint64_t now = host_now_ms();
    zq_web_wait(deadline_ms > now ? static_cast<double>(deadline_ms - now) : 0.0);
}
