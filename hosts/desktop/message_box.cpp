// The services that make the program wait: the coordinates box and Sleep.
#include "hosts/desktop/desktop.h"

#include "hosts/desktop/box_window.h"
#include "hosts/desktop/quit_signals.h"
#include "hosts/desktop/sdl_box.h"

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
