// The main window opened as WinMain opens it: the class registered, the
// window created and shown.
#include "shell/shell.h"

static ATOM register_window_class(HINSTANCE instance) {
    WNDCLASSA window_class;
    window_class.style = 0; // no redraw on resize: painting always covers the window
    window_class.lpfnWndProc = window_proc;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszMenuName = NULL;
    window_class.lpszClassName = window_title;
    return RegisterClassA(&window_class);
}

int open_main_window(HINSTANCE instance, HINSTANCE previous_instance, int show_command,
                     HWND *window) {
    if (previous_instance == NULL && register_window_class(instance) == 0) {
        return 0;
    }
    // WM_CREATE runs inside this call.
    *window = CreateWindowExA(0, window_title, window_title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, fixed_frame_width, fixed_frame_height, NULL, NULL,
                              instance, NULL);
    ShowWindow(*window, show_command);
    return 1;
}
