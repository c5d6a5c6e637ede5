#include "hosts/screenless/screenless.h"

#include "winapi/host.h"

int screenless_width = 0;
int screenless_height = 0;
int screenless_created_empty = 0;

void host_create_window(const char *, int, int, int outer_width, int outer_height) {
    screenless_width = screenless_created_empty ? 0 : outer_width;
    screenless_height = screenless_created_empty ? 0 : outer_height;
}

void host_show_window() {}

void host_destroy_window() {}

RECT host_window_rect() {
    RECT rect = {0, 0, screenless_width, screenless_height};
    return rect;
}

void host_client_size(int *width, int *height) {
    *width = screenless_width;
    *height = screenless_height;
}

uint64_t host_now_ms() {
    return 0;
}

PaintTarget host_begin_paint() {
    return PaintTarget{};
}

void host_end_paint() {}
