// zephyrquill: the program in a real window on a desktop, through SDL2.
#include "hosts/desktop/desktop.h"

#include "zq_version.h"

#include <cstdio>
#include <cstring>

// SDL falls back to drivers that draw nowhere when it finds no display.
static int has_display() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return 0;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == NULL || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        SDL_SetError("no video device besides the %s driver", driver != NULL ? driver : "null");
        return 0;
    }
    return 1;
}

// A real modal box: this thread waits in it, so the window stands still.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption != NULL ? caption : "",
                                 text != NULL ? text : "", desktop_window) != 0) {
        std::fprintf(stderr, "zephyrquill: cannot show the message box: %s\n", SDL_GetError());
    }
    return IDOK;
}

void WINAPI Sleep(DWORD milliseconds) {
    SDL_Delay(milliseconds);
}

// --version and --help answer and exit; any other argument is ignored, as
// the program on Windows ignores its command line.
int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zephyrquill %s\n", ZQ_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: zephyrquill [--version | --help]\n"
                    "Opens the Zephyrquill window; see zephyrquill(1) for the keys.\n");
        return 0;
    }
    SDL_SetMainReady();
    if (!has_display()) {
        std::fprintf(stderr,
                     "zephyrquill: no display to open the window on (%s).\n"
                     "Run it on a desktop, or use zephyrquill-headless for scripted runs.\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    static char command_line[] = "";
    const int status = WinMain(module_instance(), NULL, command_line, SW_SHOWDEFAULT);
    SDL_Quit();
    return status;
}
