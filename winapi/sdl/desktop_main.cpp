// zephyrquill: the program in a real window on a desktop, through SDL2.
#include "desktop.h"

#include "box_font.h"
#include "box_window.h"
#include "quit_signals.h"
#include "sdl_box.h"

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

// A modal box: this thread waits in it, so the window stands still. Our own
// box on every desktop, the same everywhere; SDL's where ours cannot be shown.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    const char *shown_caption = caption != NULL ? caption : "";
    const char *shown_text = text != NULL ? text : "";
    if (quit_signal_waiting()) {
        return IDOK; // the program is about to end
    }
    if (!show_box_window(shown_caption, shown_text)) {
        show_sdl_box(shown_caption, shown_text);
    }
    release_main_window();
    return IDOK;
}

// Cut short by a quit signal.
void WINAPI Sleep(DWORD milliseconds) {
    const uint64_t end = SDL_GetTicks64() + milliseconds;
    for (;;) {
        const uint64_t now = SDL_GetTicks64();
        if (now >= end || quit_signal_waiting()) {
            return;
        }
        SDL_Delay(static_cast<Uint32>(end - now < 20 ? end - now : 20));
    }
}

int main(int, char **) {
    SDL_SetMainReady();
    // SIGTERM, SIGINT and SIGHUP close the window, also while a box is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catch_quit_signals();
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
    close_box_font();
    SDL_Quit();
    return status;
}
