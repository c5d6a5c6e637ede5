// The quiet host: no input, no output, a clock that stands still. Benchmarks
// and tests drive the real window procedure and frame tick in-process.
#include "hosts/quiet/quiet_host.h"

#include "hosts/screenless/screenless.h"
#include "shell/shell.h"
#include "winapi/host.h"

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
        open_main_window(module_instance(), NULL, SW_SHOWDEFAULT, &window);
    }
    return window;
}
