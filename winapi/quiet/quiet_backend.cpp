#include "winapi/quiet/quiet_backend.h"

#include "shell/shell.h"
#include "winapi/winapi_internal.h"

static int quiet_width = 0;
static int quiet_height = 0;

void backend_create_window(const char *, int, int, int outer_width, int outer_height) {
    quiet_width = outer_width;
    quiet_height = outer_height;
}

void backend_show_window() {}

void backend_destroy_window() {}

RECT backend_window_rect() {
    RECT rect = {0, 0, quiet_width, quiet_height};
    return rect;
}

void backend_client_size(int *width, int *height) {
    *width = quiet_width;
    *height = quiet_height;
}

uint64_t backend_now_ms() {
    return 0;
}

void backend_wait_input(int, uint64_t) {}

PaintTarget backend_begin_paint() {
    return PaintTarget{};
}

void backend_end_paint() {}

int WINAPI MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    return IDOK;
}

void WINAPI Sleep(DWORD) {}

HWND quiet_window() {
    static HWND window = NULL;
    if (window == NULL) {
        WNDCLASSA window_class = {};
        window_class.lpfnWndProc = window_proc;
        window_class.hInstance = module_instance();
        window_class.lpszClassName = window_title;
        RegisterClassA(&window_class);
        window = CreateWindowExA(0, window_title, window_title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, surface_width, surface_height, NULL, NULL,
                                 module_instance(), NULL);
    }
    return window;
}
