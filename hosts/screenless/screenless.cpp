#include "hosts/screenless/screenless.h"

#include "winapi/host.h"

int screenless_width = 0;
int screenless_height = 0;

void backend_show_window() {}

void backend_destroy_window() {}

RECT backend_window_rect() {
    RECT rect = {0, 0, screenless_width, screenless_height};
    return rect;
}

void backend_client_size(int *width, int *height) {
    *width = screenless_width;
    *height = screenless_height;
}

uint64_t backend_now_ms() {
    return 0;
}

PaintTarget backend_begin_paint() {
    return PaintTarget{};
}

void backend_end_paint() {}
