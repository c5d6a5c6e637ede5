// The entry function: register the class, create and show the main window,
// then run the message loop until the quit message.
#include "shell/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line,
                   int show_command) {
    (void)command_line;
    HWND window;
    if (!open_main_window(instance, previous_instance, show_command, &window)) {
        return 0;
    }
    UpdateWindow(window);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) != 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The exit code carried by the quit message.
    return static_cast<int>(msg.wParam);
}
