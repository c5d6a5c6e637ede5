// zephyrquill: the program in a real window on a desktop, through SDL2.
#include "desktop.h"

#include "box_font.h"
#include "box_window.h"
#include "quit_signals.h"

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

// SDL's own box: the last resort when ours cannot be shown. It runs a loop of
// its own (on X11 it needs the server's core fonts), so meanwhile a quit
// signal ends the program at once, and input queued for the main window is
// dropped afterwards.
static void show_sdl_box(const char *caption, const char *text) {
    end_at_once_on_quit_signal(1);
    const int failed =
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, desktop_window) != 0;
    end_at_once_on_quit_signal(0);
    if (failed) {
        std::fprintf(stderr,
                     "zephyrquill: no message box can be shown (SDL's: %s); it says:\n"
                     "%s\n%s\n",
                     SDL_GetError(), caption, text);
    }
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
