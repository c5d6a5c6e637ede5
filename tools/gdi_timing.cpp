// Times, on the real Windows services (or Wine), the two display costs of a
// frame tick: the shell's own transfer (76,800 SetPixelV calls that copy a
// frame into the display surface) and its own paint (the stretched BitBlt
// over the window). The window is the program's: its class runs window_proc,
// so WM_CREATE makes the surface exactly as the program does. Prints the
// median, minimum and maximum of each over many repetitions.
//
//   wine gdi_timing.exe        (needs a display, e.g. under xvfb-run)
#include "shell/shell.h"
#include "view/random.h"

#include <algorithm>
#include <cstdio>
#include <vector>

static const int repetitions = 51;

static LARGE_INTEGER counter_frequency;

static double now_ms() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * 1000.0 /
           static_cast<double>(counter_frequency.QuadPart);
}

static void print_times(const char *what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.3f ms  min %8.3f  max %8.3f  (%u runs)\n", what,
                times[times.size() / 2], times.front(), times.back(),
                static_cast<unsigned>(times.size()));
}

// Delivers what is queued, with the tick timer kept off: only the timed
// calls run, not the program's own ticks.
static void pump_messages(HWND window) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    KillTimer(window, tick_timer_id);
}

static void time_transfer(HWND window) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const double start = now_ms();
        transfer_frame(get_mandel_rgb());
        GdiFlush();
        times.push_back(now_ms() - start);
        pump_messages(window);
    }
    print_times("transfer, 76800 SetPixelV", times);
}

// The resize runs the program's WM_SIZE, which stores the outer size the
// paint stretches to.
static void time_paint(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    pump_messages(window);
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        InvalidateRect(window, nullptr, FALSE);
        const double start = now_ms();
        UpdateWindow(window); // WM_PAINT, sent at once
        GdiFlush();
        times.push_back(now_ms() - start);
        pump_messages(window);
    }
    char what[64];
    std::snprintf(what, sizeof what, "paint, outer size %dx%d", window_width, window_height);
    print_times(what, times);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
    QueryPerformanceFrequency(&counter_frequency);
    fix_calendar_time(1u);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = window_title;
    if (RegisterClassA(&wc) == 0) {
        return 1;
    }
    HWND window = CreateWindowExA(0, window_title, window_title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, fixed_frame_width, fixed_frame_height, nullptr,
                                  nullptr, instance, nullptr);
    ShowWindow(window, show_command);
    UpdateWindow(window);
    pump_messages(window);

    time_transfer(window);
    time_paint(window, 320, 240);
    time_paint(window, 640, 480);
    time_paint(window, 1024, 768);
    std::fflush(stdout);
    return 0;
}
