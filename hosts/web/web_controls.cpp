// What the page's own controls give the program and read back: the toolbar's
// keys and the touch gestures' clicks go in as the messages a keyboard and a
// mouse send; the hold stops the timer without the program knowing; the
// toggles' states, the view for the canvas's name, and the key table for the
// help's come out.
#include "hosts/web/web_host.h"

#include "render/large_picture.h"
#include "shell/shell.h"

#include <emscripten/emscripten.h>

#include <cstdint>

int web_held = 0;

static int accepts_input() {
    return window_exists() && !web_box_open && !web_replaying;
}

// A key pressed once, as WM_KEYDOWN with a repeat count of one.
extern "C" EMSCRIPTEN_KEEPALIVE void zq_web_key(int code) {
    if (accepts_input() && code > 0 && code < 256) {
        post_message(main_window(), WM_KEYDOWN, static_cast<WPARAM>(code), 1);
        zq_web_wake();
    }
}

// A button pressed at client coordinates (x, y): the left one, or the right.
extern "C" EMSCRIPTEN_KEEPALIVE void zq_web_click(int x, int y, int right) {
    if (accepts_input()) {
        post_message(main_window(), right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        zq_web_wake();
    }
}

// Held, the clock stands still (host_now_ms) and the wait for messages has no
// deadline, so no timer message comes until the hold is released, whatever
// else wakes the program; then a timer that is overdue comes once.
extern "C" EMSCRIPTEN_KEEPALIVE void zq_web_hold(int held) {
    web_held = held != 0;
    zq_web_wake();
}

// The state the toggles show, as it will be from the next step on (a request
// flips it): bit 0 the autopilot, 1 the real-part stopping rule, 2 the
// target markers, 3 the Julia frame.
extern "C" EMSCRIPTEN_KEEPALIVE int zq_web_toggles() {
    const int autopilot = (autopilot_on != 0) != (autopilot_request != 0);
    const int real_part = (circle_bailout != 0) == (bailout_request != 0);
    const int markers = (show_markers != 0) != (markers_request != 0);
    return autopilot | real_part << 1 | markers << 2 | (show_julia != 0) << 3;
}

// The view the picture shows: 0 the centre's real part, 1 its imaginary
// part, 2 the width.
extern "C" EMSCRIPTEN_KEEPALIVE double zq_web_view(int which) {
    const double left = view.left;
    const double right = view.right;
    const double bottom = view.bottom;
    const double top = view.top;
    if (which == 0) {
        return (left + right) / 2.0;
    }
    if (which == 1) {
        return (bottom + top) / 2.0;
    }
    return right - left;
}

// Which action a key code runs: equal for keys bound to the same action, 0
// for an unbound key.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t zq_web_key_action(int code) {
    if (code < 0) {
        return 0;
    }
    const KeyBinding *binding = find_key_binding(static_cast<WPARAM>(code));
    return binding != NULL ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(binding->action))
                           : 0;
}

// The key of the width x height large picture of the frame on show: what
// the page compares to know the same picture, and all its workers need to
// render it. Its bytes stay until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const unsigned char *zq_web_picture_key(int width, int height) {
    static PictureKey key;
    const FrameRecord frame = large_picture_source(show_julia);
    key = classic_picture_key(&frame, width, height);
    return reinterpret_cast<const unsigned char *>(key.bytes.data());
}

extern "C" EMSCRIPTEN_KEEPALIVE int zq_web_picture_key_size(int width, int height) {
    const FrameRecord frame = large_picture_source(show_julia);
    return static_cast<int>(classic_picture_key(&frame, width, height).bytes.size());
}

// The rows of each band the page's workers render: the pipeline's one rule.
extern "C" EMSCRIPTEN_KEEPALIVE int zq_web_band_rows(int width, int height) {
    return large_band_rows(width, height);
}
