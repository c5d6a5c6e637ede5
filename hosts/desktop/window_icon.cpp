// The window's icon. The shell's window class names the standard application
// icon (IDI_APPLICATION), the layer's only icon; on this desktop it looks
// like the program's own icon, the one the package installs in the icon
// theme, compiled in at 64 x 64 (window_icon.inc, written by zq_icon_maker
// at build time).
#include "hosts/desktop/desktop.h"

static const int icon_size = 64;
static const unsigned char icon_rgb[] = {
#include "window_icon.inc"
};
static_assert(sizeof icon_rgb == 3 * icon_size * icon_size, "window_icon.inc is 64 x 64 RGB");

void set_window_icon(SDL_Window *window) {
    SDL_Surface *icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char *>(icon_rgb), icon_size,
                                           icon_size, 24, 3 * icon_size, SDL_PIXELFORMAT_RGB24);
    if (icon != NULL) { // without it, the window manager's own glyph
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}
