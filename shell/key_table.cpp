// The keyboard bindings: virtual-key codes 27 .. 90 looked up in a table of
// 64 entries. Every other key, and every code in the range without an entry,
// does nothing and runs no tick.
#include "shell/shell.h"

#include "autopilot/autopilot.h"

static void pan_left(HWND) {
    pan_zoom(0, -1, 0);
}

static void pan_right(HWND) {
    pan_zoom(0, 1, 0);
}

static void pan_up(HWND) {
    pan_zoom(1, 0, 0);
}

static void pan_down(HWND) {
    pan_zoom(-1, 0, 0);
}

static void zoom_in(HWND) {
    pan_zoom(0, 0, -1);
}

static void zoom_out(HWND) {
    pan_zoom(0, 0, 1);
}

static void go_home(HWND) {
    home_reset();
}

static void request_autopilot(HWND) {
    toggle_autopilot_request();
}

static void request_palette(HWND) {
    request_next_palette();
}

static void request_bailout(HWND) {
    toggle_bailout_request();
}

static void request_markers(HWND) {
    toggle_markers_request();
}

static void flip_julia(HWND) {
    show_julia = show_julia == 0 ? 1 : 0;
}

static const KeyBinding unbound = {NULL, 0};

const KeyBinding key_table[key_table_size] = {
    {go_home, 1},           // 27 Esc
    unbound,                // 28
    unbound,                // 29
    unbound,                // 30
    unbound,                // 31
    {request_autopilot, 1}, // 32 Space
    unbound,                // 33 Page Up
    unbound,                // 34 Page Down
    unbound,                // 35 End
    unbound,                // 36 Home
    {pan_left, 1},          // 37 Left arrow
    {pan_up, 1},            // 38 Up arrow
    {pan_right, 1},         // 39 Right arrow
    {pan_down, 1},          // 40 Down arrow
    unbound,                // 41
    unbound,                // 42
    unbound,                // 43
    unbound,                // 44 Print Screen
    unbound,                // 45 Insert
    unbound,                // 46 Delete
    unbound,                // 47
    unbound,                // 48 0
    unbound,                // 49 1
    unbound,                // 50 2
    unbound,                // 51 3
    unbound,                // 52 4
    unbound,                // 53 5
    unbound,                // 54 6
    unbound,                // 55 7
    unbound,                // 56 8
    unbound,                // 57 9
    unbound,                // 58
    unbound,                // 59
    unbound,                // 60
    unbound,                // 61
    unbound,                // 62
    unbound,                // 63
    unbound,                // 64
    {request_autopilot, 1}, // 65 A
    unbound,                // 66 B
    {request_palette, 1},   // 67 C
    {show_coordinates, 0},  // 68 D: the report restarts the timer itself
    unbound,                // 69 E
    {flip_julia, 1},        // 70 F
    unbound,                // 71 G
    {pan_left, 1},          // 72 H
    unbound,                // 73 I
    {pan_down, 1},          // 74 J
    {pan_up, 1},            // 75 K
    {pan_right, 1},         // 76 L
    unbound,                // 77 M
    unbound,                // 78 N
    unbound,                // 79 O
    unbound,                // 80 P
    {quit_app, 0},          // 81 Q
    unbound,                // 82 R
    {request_bailout, 1},   // 83 S
    {request_markers, 1},   // 84 T
    unbound,                // 85 U
    unbound,                // 86 V
    unbound,                // 87 W
    {zoom_out, 1},          // 88 X
    unbound,                // 89 Y
    {zoom_in, 1},           // 90 Z
};

const KeyBinding *find_key_binding(WPARAM code) {
    if (code < static_cast<WPARAM>(key_table_first) ||
        code >= static_cast<WPARAM>(key_table_first + key_table_size)) {
        return NULL;
    }
    const KeyBinding *binding = &key_table[code - key_table_first];
    return binding->action != NULL ? binding : NULL;
}

int on_key_down(HWND window, WPARAM code) {
    const KeyBinding *binding = find_key_binding(code);
    if (binding == NULL) {
        return 0;
    }
    binding->action(window);
    return binding->runs_tick;
}
