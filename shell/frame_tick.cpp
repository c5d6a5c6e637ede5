// The frame tick, the program's main loop, and the way out of it.
#include "shell/shell.h"

#include "autopilot/autopilot.h"

#include <cstdint>

void transfer_frame(RgbFrame frame) {
    for (int row = 0; row < fixed_frame_height; ++row) {
        for (int column = 0; column < fixed_frame_width; ++column) {
            const int16_t *rgb = frame.channels + 3 * (row * fixed_frame_width + column);
            // Only the low 8 bits of each 16-bit channel reach the screen.
            SetPixelV(frame_dc, column, row,
                      RGB(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                          static_cast<uint8_t>(rgb[2])));
        }
    }
}

// The timer is stopped for the whole tick, so ticks never overlap or pile
// up: the next one comes 120 ms after this one ends.
void frame_tick(HWND window) {
    KillTimer(window, tick_timer_id);
    transfer_frame(engine_tick(show_julia));
    InvalidateRect(window, NULL, FALSE);
    SetTimer(window, tick_timer_id, tick_interval_ms, NULL);
}

// The window stays until the message loop has ended.
void quit_app(HWND window) {
    KillTimer(window, tick_timer_id);
    PostQuitMessage(0);
}
