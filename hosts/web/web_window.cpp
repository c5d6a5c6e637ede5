// The window: a canvas on the page whose size is the client size. There are
// no decorations, so the outer rectangle is the client area, and the shell's
// stretch over its outer size fills the canvas exactly.
#include "hosts/web/web_host.h"

#include <emscripten/emscripten.h>

#include <vector>

// What painting draws into, RGBA bytes per pixel; put on the canvas at
// EndPaint.
static std::vector<uint32_t> paint_pixels;
static int paint_width = 0;
static int paint_height = 0;

void host_create_window(const char *title, int, int, int outer_width, int outer_height) {
    remember_client_size(outer_width, outer_height);
    zq_web_create_canvas(title, outer_width, outer_height);
}

void host_show_window() {
    zq_web_show_canvas();
    listen_to_page();
}

void host_destroy_window() {
    stop_listening();
    zq_web_destroy_canvas();
}

RECT host_window_rect() {
    int width;
    int height;
    remembered_client_size(&width, &height);
    RECT rect = {0, 0, width, height};
    return rect;
}

// The canvas's size is the one last reported to the layer.
void host_client_size(int *width, int *height) {
    remembered_client_size(width, height);
}

uint64_t host_now_ms() {
    // Paused or held, the clock stands still, so the timer is never due, even
    // when a key or a size change wakes the program: what the page shows then
    // is what its session holds. Once released, a timer that is overdue comes
    // once.
    return web_paused || web_held ? 0 : static_cast<uint64_t>(emscripten_get_now());
}

// 0x00BBGGRR to the canvas's bytes R, G, B, A (little-endian).
static uint32_t map_color(COLORREF color, void *) {
    return (color & 0x00FFFFFF) | 0xFF000000u;
}

PaintTarget host_begin_paint() {
    int client_width;
    int client_height;
    remembered_client_size(&client_width, &client_height);
    if (client_width <= 0 || client_height <= 0) {
        return PaintTarget{};
    }
    if (paint_width != client_width || paint_height != client_height) {
        // The class's white background.
        paint_pixels.assign(static_cast<size_t>(client_width) * static_cast<size_t>(client_height),
                            0xFFFFFFFFu);
        paint_width = client_width;
        paint_height = client_height;
    }
    PaintTarget target;
    target.pixels = paint_pixels.data();
    target.width = paint_width;
    target.height = paint_height;
    target.pitch = paint_width;
    target.map_color = map_color;
    target.context = NULL;
    return target;
}

void host_end_paint() {
    int client_width;
    int client_height;
    remembered_client_size(&client_width, &client_height);
    if (paint_width > 0 && paint_height > 0 && paint_width == client_width &&
        paint_height == client_height) {
        zq_web_present(paint_pixels.data(), paint_width, paint_height);
    }
}
