// The quiet host: no input, no output, a clock that stands still. Benchmarks
// and tests drive the real window procedure and frame tick in-process.
#include "hosts/quiet/quiet_host.h"

#include "hosts/screenless/screenless.h"
#include "shell/shell.h"
#include "winapi/host.h"

void host_create_window(const char *, int, int, int outer_width, int outer_height) {
    screenless_width = outer_width;
    screenless_height = outer_height;
}

// Nothing will ever arrive and the clock never reaches a timer: a message
// loop that waits here has seen everything, so it ends, as after the quit
// message, instead of waiting for ever.
void host_wait_input(int, uint64_t) {
    PostQuitMessage(0);
}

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
                                 CW_USEDEFAULT, fixed_frame_width, fixed_frame_height, NULL, NULL,
                                 module_instance(), NULL);
        ShowWindow(window, SW_SHOWDEFAULT);
    }
    return window;
}
