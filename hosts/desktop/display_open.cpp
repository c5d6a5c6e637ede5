// Opening SDL's video on a display someone sees.
#include "hosts/desktop/display_open.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

// Whether a Wayland compositor could be reached at all: its socket is named
// by an absolute WAYLAND_DISPLAY or lies in XDG_RUNTIME_DIR. Where neither is
// there, libwayland would only complain on standard error ("XDG_RUNTIME_DIR
// is invalid or not set") before the program's own message.
static int wayland_reachable() {
    const char *display = SDL_getenv("WAYLAND_DISPLAY");
    const char *runtime = SDL_getenv("XDG_RUNTIME_DIR");
    return (display != NULL && display[0] == '/') || (runtime != NULL && runtime[0] != '\0');
}

// SDL's video drivers tried in SDL's own order, as SDL itself would, but
// without Wayland where it cannot be reached; the drivers that draw nowhere
// (offscreen, dummy, and any after them) end the search. SDL_VIDEODRIVER,
// when set and not empty, decides alone.
int has_display() {
    // An empty SDL_VIDEODRIVER names no driver, so it is as if unset: SDL
    // itself would take it for "any", the drivers that draw nowhere too,
    // and open a window no one sees.
    const char *chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen != NULL && chosen[0] == '\0') {
        unsetenv("SDL_VIDEODRIVER");
    }
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        return 0;
    }
    if (SDL_getenv("SDL_VIDEODRIVER") != NULL) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char *driver = SDL_GetVideoDriver(i);
        if (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            break;
        }
        if (SDL_strcasecmp(driver, "wayland") == 0 && !wayland_reachable()) {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return 1;
        }
        tried += (tried.empty() ? "" : ", ") + std::string(driver);
    }
    SDL_SetError("none through SDL's drivers %s", tried.empty() ? "(none)" : tried.c_str());
    return 0;
}
