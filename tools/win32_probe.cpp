// Records what the window services do in what the program relies on, so that
// our own Win32 layer can be made to do the same: the messages of start-up,
// of a resize, of a minimize and restore and of Alt+F4 (each with the window
// and client rectangles at the time), and how the paint mapping stretches the
// 320 x 240 surface (which source pixel lands on each window pixel, and how a
// shrunk block of sources is combined).
//
//   wine win32_probe.exe       (needs a display, e.g. under xvfb-run)
#include <windows.h>

#include <cstdio>
#include <cstring>

static HDC frame_dc;
static int window_width;
static int window_height;
static int log_messages = 1;

static const char *message_name(UINT message) {
    switch (message) {
    case WM_CREATE:
        return "WM_CREATE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_MOVE:
        return "WM_MOVE";
    case WM_SIZE:
        return "WM_SIZE";
    case WM_ACTIVATE:
        return "WM_ACTIVATE";
    case WM_SETFOCUS:
        return "WM_SETFOCUS";
    case WM_KILLFOCUS:
        return "WM_KILLFOCUS";
    case WM_PAINT:
        return "WM_PAINT";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_QUIT:
        return "WM_QUIT";
    case WM_ERASEBKGND:
        return "WM_ERASEBKGND";
    case WM_SHOWWINDOW:
        return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP:
        return "WM_ACTIVATEAPP";
    case WM_GETMINMAXINFO:
        return "WM_GETMINMAXINFO";
    case WM_WINDOWPOSCHANGING:
        return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED:
        return "WM_WINDOWPOSCHANGED";
    case WM_GETICON:
        return "WM_GETICON";
    case WM_NCCREATE:
        return "WM_NCCREATE";
    case WM_NCDESTROY:
        return "WM_NCDESTROY";
    case WM_NCCALCSIZE:
        return "WM_NCCALCSIZE";
    case WM_NCPAINT:
        return "WM_NCPAINT";
    case WM_NCACTIVATE:
        return "WM_NCACTIVATE";
    case WM_KEYDOWN:
        return "WM_KEYDOWN";
    case WM_KEYUP:
        return "WM_KEYUP";
    case WM_CHAR:
        return "WM_CHAR";
    case WM_SYSKEYDOWN:
        return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "WM_SYSKEYUP";
    case WM_SYSCHAR:
        return "WM_SYSCHAR";
    case WM_SYSCOMMAND:
        return "WM_SYSCOMMAND";
    case WM_TIMER:
        return "WM_TIMER";
    case WM_QUERYNEWPALETTE:
        return "WM_QUERYNEWPALETTE";
    case WM_IME_SETCONTEXT:
        return "WM_IME_SETCONTEXT";
    case WM_IME_NOTIFY:
        return "WM_IME_NOTIFY";
    case WM_QUERYOPEN:
        return "WM_QUERYOPEN";
    default:
        return nullptr;
    }
}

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

// The source index that painting puts on window pixel d when n source pixels
// stretch over m window pixels, as measured: enlarging samples at pixel
// centres, an exact tie going to the lower source pixel; shrinking combines
// every source pixel whose centre falls in window pixel d by bitwise AND (the
// default stretch mode, BLACKONWHITE). Sources are coded by their index.
static int expected_source(int d, int n, int m) {
    if (m >= n) {
        return ((2 * d + 1) * n - 1) / (2 * m);
    }
    int combined = -1;
    for (int s = 0; s < n; ++s) {
        if ((2 * s + 1) * m / (2 * n) == d) {
            combined &= s;
        }
    }
    return combined;
}

// Reads back which source column lands on each window column (and row on each
// row) after painting, and counts the pixels the rule above does not explain.
static void print_stretch(HWND window) {
    RECT c;
    GetClientRect(window, &c);
    HDC dc = GetDC(window);
    std::printf("  stretch to outer %dx%d, client %ldx%ld\n", window_width, window_height, c.right,
                c.bottom);
    char line[8192];
    size_t used = 0;
    int unexplained = 0;
    for (int x = 0; x < c.right && used + 32 < sizeof line; ++x) {
        const COLORREF p = GetPixel(dc, x, 0);
        const int column = GetRValue(p) + 256 * GetGValue(p);
        used += std::snprintf(line + used, sizeof line - used, " %d", column);
        if (column != expected_source(x, 320, window_width)) {
            ++unexplained;
        }
    }
    std::printf("    columns:%s\n    columns unexplained: %d\n", line, unexplained);
    used = 0;
    unexplained = 0;
    for (int y = 0; y < c.bottom && used + 32 < sizeof line; ++y) {
        const int row = GetBValue(GetPixel(dc, 0, y));
        used += std::snprintf(line + used, sizeof line - used, " %d", row);
        if (row != expected_source(y, 240, window_height)) {
            ++unexplained;
        }
    }
    std::printf("    rows:%s\n    rows unexplained: %d\n", line, unexplained);
    ReleaseDC(window, dc);
}

// Pixels of a random surface (no pattern shared between columns and rows):
// whether both axes together AND the whole block of sources.
static COLORREF random_colors[240][320];

static void fill_random_surface() {
    unsigned state = 2024;
    for (int row = 0; row < 240; ++row) {
        for (int column = 0; column < 320; ++column) {
            state = state * 1103515245u + 12345u;
            random_colors[row][column] = (state >> 8) & 0x00FFFFFF;
            SetPixelV(frame_dc, column, row, random_colors[row][column]);
        }
    }
}

// The sources along one axis that window pixel d takes, by the rule above.
static int axis_sources(int d, int n, int m, int *first) {
    if (m >= n) {
        *first = ((2 * d + 1) * n - 1) / (2 * m);
        return 1;
    }
    int count = 0;
    *first = -1;
    for (int s = 0; s < n; ++s) {
        if ((2 * s + 1) * m / (2 * n) == d) {
            if (*first < 0) {
                *first = s;
            }
            ++count;
        }
    }
    return count;
}

// Reads the whole client area back through a DIB section and counts the
// pixels that are not the AND over their block of random sources.
static void print_block_check(HWND window) {
    RECT c;
    GetClientRect(window, &c);
    const int width = c.right;
    const int height = c.bottom;
    HDC dc = GetDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP copy = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC copy_dc = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(copy_dc, copy);
    BitBlt(copy_dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const unsigned *pixels = static_cast<const unsigned *>(bits);
    int unexplained = 0;
    for (int y = 0; y < height && y < window_height; ++y) {
        int first_row;
        const int rows = axis_sources(y, 240, window_height, &first_row);
        for (int x = 0; x < width && x < window_width; ++x) {
            int first_column;
            const int columns = axis_sources(x, 320, window_width, &first_column);
            COLORREF expected = 0x00FFFFFF;
            for (int sy = first_row; sy < first_row + rows; ++sy) {
                for (int sx = first_column; sx < first_column + columns; ++sx) {
                    expected &= random_colors[sy][sx];
                }
            }
            const unsigned p = pixels[y * width + x]; // 0x00RRGGBB
            const COLORREF got = RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
            unexplained += got != expected;
        }
    }
    std::printf("  random surface over outer %dx%d, client %dx%d: %d pixels unexplained\n",
                window_width, window_height, width, height, unexplained);
    SelectObject(copy_dc, previous);
    DeleteDC(copy_dc);
    DeleteObject(copy);
    ReleaseDC(window, dc);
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
