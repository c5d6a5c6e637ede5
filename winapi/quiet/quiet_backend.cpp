/*
 * Lets the shell's window procedure run with nothing shown and nobody to answer: waits and sleeps
 * return at once and a message box reports OK. quiet_window creates the window on first use, which
 * passes its size to host_create_window.
 */
#include "winapi/quiet/quiet_backend.h"

#include "shell/shell.h"
#include "winapi/screenless.h"
#include "winapi/winapi_internal.h"

void host_create_window(const char *, int, int, int outer_width, int outer_height) {
    screenless_width = outer_width;
    screenless_height = outer_height;
}

void host_wait_input(int, uint64_t) {}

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
        // WM_CREATE has run when this returns. A failed creation leaves window null, so the next
        // call tries again.
        window = CreateWindowExA(0, window_title, window_title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, surface_width, surface_height, NULL, NULL,
                                 module_instance(), NULL);
    }
    return window;
}
