// The boundary between our Win32 layer and the hosts that run the program on
// it (hosts/): what the layer gives a host (the one window, the queue, the
// device-context and bitmap records, the stretching) and, at the end, the
// functions every host provides (a window, a clock, a wait for input,
// painting, and MessageBoxA and Sleep). The layer never names a host.
#pragma once

#include <windows.h>

#include <cstdint>

// Messages the hosts generate that the shell leaves to DefWindowProcA.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSCOMMAND 0x0112
#define SC_CLOSE 0xF060
#define VK_F4 0x73
#define VK_F10 0x79
#define SIZE_RESTORED 0

// The display surface: a bitmap in the screen's format, 0x00BBGGRR per pixel.
struct HBITMAP__ {
    int width;
    int height;
    COLORREF *pixels;
};

enum DcKind { dc_window, dc_paint, dc_memory };

struct HDC__ {
    DcKind kind;
    HBITMAP bitmap; // memory DC: the selected bitmap, or null
    int map_mode;
    int window_ext_x;
    int window_ext_y;
    int viewport_ext_x;
    int viewport_ext_y;
};

// A block of 32-bit pixels a paint DC draws into: the client area on screen.
struct PaintTarget {
    uint32_t *pixels; // null: nothing to draw into (headless)
    int width;
    int height;
    int pitch; // in pixels
    // Converts a COLORREF into the target's pixel format.
    uint32_t (*map_color)(COLORREF color, void *context);
    void *context;
};

// The common part (window.cpp, message_loop.cpp, gdi.cpp).
HWND main_window();
WNDPROC window_procedure();
int window_exists();
void post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Sends WM_SIZE for a size change the host saw: the window procedure runs
// before this returns, as Windows delivers it while the program waits for
// messages.
void send_size_message();
int timer_is_armed(UINT_PTR id);
// Whether PostQuitMessage has been called and its quit message not yet
// retrieved: the program has asked to end.
int quit_is_posted();
// Watching the messages the window procedure receives through the layer:
// each one the message loop dispatches and each size message sent. A
// watcher sees each before the procedure runs (handled 0) and after it has
// returned (handled 1). What the procedure gets otherwise (WM_CREATE,
// WM_DESTROY, the paint of UpdateWindow, what DefWindowProcA passes on)
// follows from those. Any number watch at once, each seeing every message
// in the order they started; a watcher may stop (itself or another) while
// it watches, and is then told nothing more.
typedef void (*MessageWatcher)(const MSG *msg, int handled, void *context);
void watch_messages(MessageWatcher watcher, void *context);
void stop_watching_messages(MessageWatcher watcher, void *context);
// Runs the window procedure for a message with the watchers around it.
LRESULT deliver_message(const MSG *msg);
void stop_all_timers();
void validate_window();
int paint_is_pending();
HINSTANCE module_instance();
// What the C runtime does for a Windows program: calls WinMain with the
// module, the previous instance (null, but in a host that runs the program
// again in one process), an empty command line and SW_SHOWDEFAULT.
int start_win_main(HINSTANCE previous_instance);

// A key press a host saw: its virtual-key code, the keyboard's scan code (0
// where the host has none), Alt held, and whether it is an auto-repeat.
struct KeyPress {
    int code;
    int scan_code;
    int alt_held;
    int repeat;
};
// The message Windows sends for it, and that message's lParam.
UINT key_press_message(const KeyPress &press);
LPARAM key_press_lparam(const KeyPress &press);
// Posts that message to the window.
void post_key_press(const KeyPress &press);

// From other threads. post_message may be called from any thread, as
// Windows' PostMessage may; so may post_loop_task, which has task(context)
// run on the thread of the message loop, before GetMessageA takes its next
// message, outside every watcher and the window procedure (a worker's
// finished picture, shown without a message the program would see). After
// such a post from another thread the layer calls the waker a host set, so
// that a host_wait_input in progress returns; null: the host has none. A
// post_message from another thread reads host_now_ms there.
void post_loop_task(void (*task)(void *context), void *context);
void set_loop_waker(void (*wake)());

// The client size a host last reported: at creation, at its first show and
// with each change. A host that sees another size reports it with
// report_client_size, which remembers it and sends WM_SIZE at once; it
// returns 0, doing nothing, when the size is the one remembered or there is
// no window.
void remember_client_size(int width, int height);
void remembered_client_size(int *width, int *height);
int report_client_size(int width, int height);
// Copies a block of source pixels (rows source_stride apart) stretched over
// the device rectangle (dx, dy, dw, dh), clipped to the target: enlarging,
// each device pixel shows the source pixel under its centre; shrinking, it is
// the bitwise AND of the source pixels whose centres fall into it.
void stretch_pixels(const COLORREF *source, int source_stride, int source_width, int source_height,
                    const PaintTarget *target, int dx, int dy, int dw, int dh);

// Provided by each host.
// Creates the window hidden; x and y may be CW_USEDEFAULT.
void host_create_window(const char *title, int x, int y, int outer_width, int outer_height);
void host_show_window();
void host_destroy_window();
// The outer window rectangle, decorations included, and the client size.
RECT host_window_rect();
void host_client_size(int *width, int *height);
// Milliseconds on the clock the timers run on.
uint64_t host_now_ms();
// Waits until the host has posted at least one message, or until the clock
// reaches deadline_ms (no deadline when has_deadline is 0).
void host_wait_input(int has_deadline, uint64_t deadline_ms);
PaintTarget host_begin_paint();
void host_end_paint();
