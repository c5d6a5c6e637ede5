// Times, on the real Windows services (or Wine), the two display costs of a
// frame tick: the 76,800 SetPixelV calls that copy a frame into the display
// surface, and the paint that stretches the surface over the window. Uses the
// same calls as the program, on a rendered home-view frame, and prints the
// median, minimum and maximum of each over many repetitions.
//
//   wine gdi_timing.exe        (needs a display, e.g. under xvfb-run)
#include "render/render.h"
#include "view/random.h"
#include "view/view.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

static const int repetitions = 51;

static HDC frame_dc;
static int window_width;
static int window_height;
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

static void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 320, 240, nullptr);
    SetViewportExtEx(dc, window_width, window_height, nullptr);
    BitBlt(dc, 0, 0, 320, 240, frame_dc, 0, 0, SRCCOPY);
    EndPaint(window, &ps);
}

static LRESULT CALLBACK timing_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        paint(window);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

static void pump_messages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

static void time_transfer(const int16_t *channels) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const double start = now_ms();
        for (int row = 0; row < 240; ++row) {
            for (int column = 0; column < 320; ++column) {
                const int p = row * 320 + column;
                const int red = channels[3 * p] & 255;
                const int green = channels[3 * p + 1] & 255;
                const int blue = channels[3 * p + 2] & 255;
                SetPixelV(frame_dc, column, row, red + 256 * green + 65536 * blue);
            }
        }
        GdiFlush();
        times.push_back(now_ms() - start);
        pump_messages();
    }
    print_times("transfer, 76800 SetPixelV", times);
}

static void time_paint(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    pump_messages();
    RECT r;
    GetWindowRect(window, &r);
    window_width = r.right - r.left;
    window_height = r.bottom - r.top;
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        InvalidateRect(window, nullptr, FALSE);
        const double start = now_ms();
        UpdateWindow(window); // WM_PAINT, sent at once
        GdiFlush();
        times.push_back(now_ms() - start);
        pump_messages();
    }
    char what[64];
    std::snprintf(what, sizeof what, "paint, outer size %dx%d", window_width, window_height);
    print_times(what, times);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
    QueryPerformanceFrequency(&counter_frequency);
    fix_calendar_time(1u);
    view_init();
    render_mandel();

    WNDCLASSA wc = {};
    wc.lpfnWndProc = timing_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "gdi timing";
    if (RegisterClassA(&wc) == 0) {
        return 1;
    }
    HWND window = CreateWindowExA(0, "gdi timing", "gdi timing", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 320, 240, nullptr, nullptr, instance, nullptr);
    HDC window_dc = GetDC(window);
    HBITMAP frame_bitmap = CreateCompatibleBitmap(window_dc, 320, 240);
    frame_dc = CreateCompatibleDC(window_dc);
    SelectObject(frame_dc, frame_bitmap);
    ShowWindow(window, show_command);
    UpdateWindow(window);
    pump_messages();

    time_transfer(mandel_rgb.channels);
    time_paint(window, 320, 240);
    time_paint(window, 640, 480);
    time_paint(window, 1024, 768);
    std::fflush(stdout);
    return 0;
}
