// The desktop window: an SDL window whose client area is the Windows client
// area. Its outer size adds the decorations the window manager reports.
#include "hosts/desktop/desktop.h"

#include "hosts/desktop/sharp_picture.h"
#include "hosts/desktop/x11_dialog.h"

#include <cstdio>
#include <cstdlib>

SDL_Window *desktop_window = NULL;

// What painting draws into; copied to the window at EndPaint.
static SDL_Surface *paint_surface = NULL;

void host_create_window(const char *title, int x, int y, int outer_width, int outer_height) {
    const int left = x == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : x;
    const int top = x == CW_USEDEFAULT ? SDL_WINDOWPOS_UNDEFINED : y;
    // Painting copies pixels into the window's own surface. Left to choose,
    // SDL would put a GPU renderer behind that surface and, on X11, create
    // the window a second time with another visual after the first paint.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The decorations are only known once the window is shown; until then
    // the client area takes the whole outer size.
    desktop_window = SDL_CreateWindow(title, left, top, outer_width, outer_height,
                                      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (desktop_window == NULL) {
        std::fprintf(stderr, "zephyrquill: cannot open a window: %s\n", SDL_GetError());
        std::exit(1);
    }
    set_window_icon(desktop_window);
    remember_client_size(outer_width, outer_height);
}

static void border_sizes(int *top, int *left, int *bottom, int *right) {
    // 0 where the window manager tells nothing (or there is none).
    if (SDL_GetWindowBordersSize(desktop_window, top, left, bottom, right) != 0) {
        *top = *left = *bottom = *right = 0;
    }
}

// Shown, the window keeps the outer size it was created with: the client area
// shrinks by the decorations. The shell's stored outer size is already right,
// so this is no size change for it. A window manager tells the decorations a
// moment after the window is mapped; it is given up to a second to do so.
void host_show_window() {
    int width;
    int height;
    SDL_GetWindowSize(desktop_window, &width, &height);
    SDL_ShowWindow(desktop_window);
    SDL_PumpEvents();
    int top;
    int left;
    int bottom;
    int right;
    border_sizes(&top, &left, &bottom, &right);
    if (window_manager_runs(desktop_window)) {
        const uint64_t give_up = SDL_GetTicks64() + 1000;
        while (top == 0 && left == 0 && bottom == 0 && right == 0 && SDL_GetTicks64() < give_up) {
            SDL_Delay(10);
            SDL_PumpEvents();
            border_sizes(&top, &left, &bottom, &right);
        }
    }
    const int client_width = width - left - right;
    const int client_height = height - top - bottom;
    if ((client_width != width || client_height != height) && client_width > 0 &&
        client_height > 0) {
        SDL_SetWindowSize(desktop_window, client_width, client_height);
        remember_client_size(client_width, client_height);
    }
}

void host_destroy_window() {
    SDL_DestroyWindow(desktop_window);
    desktop_window = NULL;
}

RECT host_window_rect() {
    int x;
    int y;
    int width;
    int height;
    int top;
    int left;
    int bottom;
    int right;
    SDL_GetWindowPosition(desktop_window, &x, &y);
    SDL_GetWindowSize(desktop_window, &width, &height);
    border_sizes(&top, &left, &bottom, &right);
    RECT rect = {x - left, y - top, x + width + right, y + height + bottom};
    return rect;
}

void host_client_size(int *width, int *height) {
    SDL_GetWindowSize(desktop_window, width, height);
}

static uint32_t map_color(COLORREF color, void *context) {
    const SDL_PixelFormat *format = static_cast<const SDL_PixelFormat *>(context);
    return SDL_MapRGB(format, color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

PaintTarget host_begin_paint() {
    SDL_Surface *screen = desktop_window != NULL ? SDL_GetWindowSurface(desktop_window) : NULL;
    if (screen == NULL) {
        return PaintTarget{};
    }
    if (paint_surface == NULL || paint_surface->w != screen->w || paint_surface->h != screen->h) {
        SDL_FreeSurface(paint_surface);
        paint_surface =
            SDL_CreateRGBSurfaceWithFormat(0, screen->w, screen->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (paint_surface == NULL) {
            return PaintTarget{};
        }
        // The class's white background.
        SDL_FillRect(paint_surface, NULL, SDL_MapRGB(paint_surface->format, 255, 255, 255));
    }
    PaintTarget target;
    target.pixels = static_cast<uint32_t *>(paint_surface->pixels);
    target.width = paint_surface->w;
    target.height = paint_surface->h;
    target.pitch = paint_surface->pitch / 4;
    target.map_color = map_color;
    target.context = paint_surface->format;
    return target;
}

void host_end_paint() {
    if (sharp_picture_on() && paint_surface != NULL) {
        draw_sharp_picture(paint_surface);
    }
    present_last_picture();
}

void show_finished_sharp_picture() {
    if (paint_surface != NULL) {
        draw_sharp_picture(paint_surface);
        present_last_picture();
    }
}

void present_last_picture() {
    SDL_Surface *screen = desktop_window != NULL ? SDL_GetWindowSurface(desktop_window) : NULL;
    if (screen == NULL || paint_surface == NULL) {
        return;
    }
    SDL_BlitSurface(paint_surface, NULL, screen, NULL);
    SDL_UpdateWindowSurface(desktop_window);
}
