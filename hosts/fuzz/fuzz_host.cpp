// A fuzzing host of our Win32 layer: the real WinMain and window_proc run
// once per input, and the input's bytes become the messages the user could
// send: any key code, clicks anywhere, resizes of any size, timer ticks, the
// coordinates box, Escape and Q, and held zoom keys. After every message the
// program's invariants are checked.
#include "hosts/screenless/screenless.h"
#include "winapi/host.h"

#include "autopilot/autopilot.h"
#include "shell/shell.h"
#include "view/random.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static const uint8_t *input = nullptr;
static size_t input_left = 0;
static int input_ended = 0;
static int draining = 0;
static int messages_sent = 0;

// Bounds the work of one input: a tick renders two frames and may run a
// discovery of two million probes.
constexpr int message_budget = 300;

static const int16_t *first_mandel_counts = nullptr;
static const int16_t *first_mandel_rgb = nullptr;
static const int16_t *first_julia_counts = nullptr;
static const int16_t *first_julia_rgb = nullptr;

static void fail(const char *what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

static int is_flag(int value) {
    return value == 0 || value == 1;
}

static void check_invariants() {
    if (target_depth < 0 || target_depth > target_stack_capacity) {
        fail("target_depth outside 0 .. 20");
    }
    if (frame_width != fixed_frame_width || frame_height != fixed_frame_height) {
        fail("frame size changed");
    }
    if (first_mandel_counts == nullptr) {
        first_mandel_counts = mandel_counts.values;
        first_mandel_rgb = mandel_rgb.channels;
        first_julia_counts = julia_counts.values;
        first_julia_rgb = julia_rgb.channels;
    } else if (mandel_counts.values != first_mandel_counts ||
               mandel_rgb.channels != first_mandel_rgb ||
               julia_counts.values != first_julia_counts || julia_rgb.channels != first_julia_rgb) {
        fail("a frame was reallocated");
    }
    if (palette_index < 0 || palette_index >= palette_count) {
        fail("palette_index out of range");
    }
    if (!is_flag(autopilot_on) || !is_flag(autopilot_request) || !is_flag(circle_bailout) ||
        !is_flag(bailout_request) || !is_flag(palette_request) || !is_flag(show_markers) ||
        !is_flag(markers_request) || !is_flag(show_julia)) {
        fail("a flag holds neither 0 nor 1");
    }
}

static int next_byte() {
    if (input_left == 0) {
        return -1;
    }
    --input_left;
    return *input++;
}

static int next_word() {
    const int low = next_byte();
    const int high = next_byte();
    return (low < 0 ? 0 : low) | (high < 0 ? 0 : high) << 8;
}

// Turns the next bytes into one message; the end of the input closes the window.
static void post_next_message() {
    const HWND window = main_window();
    const int op = input_ended || messages_sent >= message_budget ? -1 : next_byte();
    if (op < 0) {
        input_ended = 1;
        post_message(window, WM_CLOSE, 0, 0);
        return;
    }
    ++messages_sent;
    switch (op % 10) {
    case 0:
        if (timer_is_armed(tick_timer_id)) {
            post_message(window, WM_TIMER, static_cast<WPARAM>(next_byte() & 0xff), 0);
        }
        break;
    case 1:
    case 2:
        post_message(window, WM_KEYDOWN, static_cast<WPARAM>(next_byte() & 0xff), 0);
        break;
    case 3: {
        const int x = next_word();
        post_message(window, WM_LBUTTONDOWN, 0, MAKELPARAM(x, next_word()));
        break;
    }
    case 4: {
        const int x = next_word();
        post_message(window, WM_RBUTTONDOWN, 0, MAKELPARAM(x, next_word()));
        break;
    }
    case 5:
        screenless_width = 1 + next_word() % 65535;
        screenless_height = 1 + next_word() % 65535;
        // Sent, not queued: the message is handled here and now.
        send_size_message();
        check_invariants();
        break;
    case 6:
        post_message(window, WM_CLOSE, 0, 0);
        break;
    case 7:
        post_message(window, WM_KEYDOWN, 'D', 0);
        break;
    case 8:
        post_message(window, WM_KEYDOWN, next_byte() & 1 ? VK_ESCAPE : 'Q', 0);
        break;
    default: { // a held key: auto-repeat, manual mode's zoom and pan keys first
        static const WPARAM held[] = {'Z', 'X', 'Z', 'X', VK_LEFT, VK_UP, ' ', 'C'};
        const WPARAM key = held[next_byte() & 7];
        for (int i = 0, n = 1 + (next_byte() & 63); i < n; ++i) {
            post_message(window, WM_KEYDOWN, key, 0);
        }
        break;
    }
    }
}

// Asked for input only when every earlier message has been handled.
void host_wait_input(int, uint64_t) {
    check_invariants();
    if (draining) {
        PostQuitMessage(0);
        return;
    }
    post_next_message();
}

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    if (text == NULL || caption == NULL || std::strlen(text) >= coordinates_text_size) {
        fail("coordinates text overran its buffer");
    }
    return IDOK;
}

void WINAPI Sleep(DWORD) {}

// The surface is never freed by the program; between runs the harness does.
static void release_surface() {
    if (frame_bitmap != NULL) {
        std::free(frame_bitmap->pixels);
        delete frame_bitmap;
        frame_bitmap = NULL;
    }
    delete frame_dc;
    frame_dc = NULL;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int runs = 0;
    input = data;
    input_left = size;
    input_ended = 0;
    draining = 0;
    messages_sent = 0;
    // What a fresh process has before WinMain, apart from the frames, which a
    // later initialisation keeps, and the class, registered by the first run.
    restore_program_start();
    // The first byte seeds the generator; when it is odd the first size
    // message reports an outer size of 0, as a click that comes before any
    // size would see it.
    const int first = next_byte();
    fix_calendar_time(first < 0 ? 0u : static_cast<uint32_t>(first));
    screenless_created_empty = first >= 0 && (first & 1) != 0;

    HINSTANCE previous = runs == 0 ? NULL : module_instance();
    ++runs;
    start_win_main(previous);
    check_invariants();

    // Q ends the loop with the window still there; close it and take what is
    // left in the queue, so the next run starts from an empty layer.
    draining = 1;
    if (window_exists()) {
        DestroyWindow(main_window());
    }
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) != 0) {
    }
    release_surface();
    return 0;
}
