// The start of a Windows program, in a file of its own: only the programs
// that start WinMain link it.
#include "winapi/host.h"

int start_win_main(HINSTANCE previous_instance) {
    static char command_line[] = "";
    return WinMain(module_instance(), previous_instance, command_line, SW_SHOWDEFAULT);
}
