// Records what the window services do in what the program relies on, so that
// our own Win32 layer can be made to do the same: the messages of start-up,
// of a resize, of a minimize and restore and of Alt+F4 (each with the window
// and client rectangles at the time), and how the paint mapping stretches the
// 320 x 240 surface (which source pixel lands on each window pixel, and how a
// shrunk block of sources is combined).
//
//   wine win32_probe.exe       (needs a display, e.g. under xvfb-run)
#include "win32_probe.h"

#include <cstdio>
#include <cstring>

HDC frame_dc;
int window_width;
int window_height;
static int log_messages = 1;

static void log_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (log_messages == 0) {
        return;
    }
    RECT w = {0, 0, 0, 0};
    RECT c = {0, 0, 0, 0};
    GetWindowRect(window, &w);
    GetClientRect(window, &c);
    const char *name = message_name(message);
    char number[16];
    if (name == nullptr) {
        std::snprintf(number, sizeof number, "0x%04x", message);
        name = number;
    }
    std::printf(
        "  %-20s wp=%-6lu lp=0x%08lx window=(%ld,%ld)-(%ld,%ld) outer=%ldx%ld client=%ldx%ld "
        "visible=%d\n",
        name, static_cast<unsigned long>(wparam), static_cast<unsigned long>(lparam), w.left, w.top,
        w.right, w.bottom, w.right - w.left, w.bottom - w.top, c.right, c.bottom,
        IsWindowVisible(window) ? 1 : 0);
}

static void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (log_messages != 0) {
        std::printf("    paint rectangle (%ld,%ld)-(%ld,%ld) erase=%d\n", ps.rcPaint.left,
                    ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom, ps.fErase);
    }
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 320, 240, nullptr);
    SetViewportExtEx(dc, window_width, window_height, nullptr);
    BitBlt(dc, 0, 0, 320, 240, frame_dc, 0, 0, SRCCOPY);
    EndPaint(window, &ps);
}

static LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    log_message(window, message, wparam, lparam);
    switch (message) {
    case WM_CREATE: {
        HDC dc = GetDC(window);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 320, 240);
        frame_dc = CreateCompatibleDC(dc);
        SelectObject(frame_dc, bitmap);
        // Each pixel names its own column and row: red = column mod 256,
        // green = column div 256, blue = row.
        for (int row = 0; row < 240; ++row) {
            for (int column = 0; column < 320; ++column) {
                SetPixelV(frame_dc, column, row,
                          (column & 255) + 256 * (column >> 8) + 65536 * row);
            }
        }
        return 0;
    }
    case WM_SIZE: {
        RECT r;
        GetWindowRect(window, &r);
        window_width = r.right - r.left;
        window_height = r.bottom - r.top;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

static void pump_messages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

static void resize(HWND window, int width, int height) {
    std::printf("SetWindowPos %dx%d\n", width, height);
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    std::printf("pump\n");
    pump_messages();
    log_messages = 0;
    print_stretch(window);
    log_messages = 1;
}

static void press(WORD key, int with_alt) {
    INPUT inputs[4];
    std::memset(inputs, 0, sizeof inputs);
    int n = 0;
    if (with_alt != 0) {
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n++].ki.wVk = VK_MENU;
    }
    inputs[n].type = INPUT_KEYBOARD;
    inputs[n++].ki.wVk = key;
    inputs[n].type = INPUT_KEYBOARD;
    inputs[n].ki.wVk = key;
    inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    if (with_alt != 0) {
        inputs[n].type = INPUT_KEYBOARD;
        inputs[n].ki.wVk = VK_MENU;
        inputs[n++].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(static_cast<UINT>(n), inputs, sizeof(INPUT));
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "probe";
    if (RegisterClassA(&wc) == 0) {
        return 1;
    }
    std::printf("WinMain show_command=%d\nCreateWindowExA 320x240 CW_USEDEFAULT\n", show_command);
    HWND window = CreateWindowExA(0, "probe", "probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 320, 240, nullptr, nullptr, instance, nullptr);
    std::printf("ShowWindow\n");
    ShowWindow(window, show_command);
    std::printf("UpdateWindow\n");
    UpdateWindow(window);
    std::printf("pump\n");
    pump_messages();
    log_messages = 0;
    print_stretch(window);
    log_messages = 1;

    // Retrieval order with a due timer, a pending paint, a posted message and
    // the quit message all waiting.
    SetTimer(window, 1, 10, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(5);
    Sleep(50);
    std::printf("timer due, paint pending, WM_USER and quit posted; GetMessageA order:\n");
    log_messages = 0;
    for (int i = 0; i < 4; ++i) {
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        const char *name = message_name(msg.message);
        std::printf("  %d: %s (returned %d)\n", i + 1,
                    msg.message == WM_USER ? "WM_USER"
                    : name != nullptr      ? name
                                           : "other",
                    got);
        if (got != 0) {
            DispatchMessageA(&msg);
        }
    }
    log_messages = 1;
    KillTimer(window, 1);
    pump_messages();

    const int sizes[][2] = {{640, 480}, {500, 370}, {333, 251}, {321, 241}, {960, 720},
                            {319, 239}, {250, 200}, {200, 150}, {160, 120}, {320, 240}};
    for (const auto &size : sizes) {
        resize(window, size[0], size[1]);
    }

    // Both axes at once, on a surface without a pattern: shrunk both ways,
    // one way each, and enlarged.
    fill_random_surface();
    log_messages = 0;
    const int block_sizes[][2] = {{250, 200}, {160, 120}, {640, 130}, {200, 480}, {500, 370}};
    for (const auto &size : block_sizes) {
        SetWindowPos(window, nullptr, 0, 0, size[0], size[1], SWP_NOMOVE | SWP_NOZORDER);
        pump_messages();
        print_block_check(window);
    }
    SetWindowPos(window, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER);
    pump_messages();
    log_messages = 1;

    std::printf("ShowWindow SW_MINIMIZE\n");
    ShowWindow(window, SW_MINIMIZE);
    pump_messages();
    std::printf("ShowWindow SW_RESTORE\n");
    ShowWindow(window, SW_RESTORE);
    pump_messages();

    std::printf("Alt+F4\n");
    SetForegroundWindow(window);
    SetFocus(window);
    press(VK_F4, 1);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::printf("GetMessageA returned 0, wParam=%lu\n", static_cast<unsigned long>(msg.wParam));
    return static_cast<int>(msg.wParam);
}
