// The mouse buttons: the left one recenters on the clicked pixel, the right
// one asks for the autopilot to be switched.
#include "shell/shell.h"

#include "view/numbers.h"

// The conversion works in the outer window size, the size painting stretches
// the picture to, so a click lands on the pixel shown under the pointer.
int click_position(LPARAM lparam, int width, int height, double *x, double *y) {
    // Before the first WM_SIZE the size is 0 and the quotients would be
    // infinite; there is no pixel under the pointer to recenter on.
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const unsigned mouse_x = LOWORD(lparam);
    const unsigned mouse_y = HIWORD(lparam);
    // The quotient first, then the product.
    const double fx = (static_cast<double>(fixed_frame_width) / width) * mouse_x;
    // The integer difference first, then the quotient, then the product; y
    // counts from the bottom, so the top row gives 240.
    const double fy =
        (height - static_cast<int>(mouse_y)) * (static_cast<double>(fixed_frame_height) / height);
    int column;
    int row;
    if (!truncate_to_int(fx, &column) || !truncate_to_int(fy, &row)) {
        return 0;
    }
    *x = column;
    *y = row;
    return 1;
}

// The tick runs after every left click, also when there is nothing to recenter on.
void on_left_button(LPARAM lparam) {
    double x;
    double y;
    if (click_position(lparam, window_width, window_height, &x, &y) != 0) {
        recenter_at(x, y);
    }
}

// No tick: the request waits for the next timer tick, so two presses within
// one interval cancel out.
void on_right_button() {
    toggle_autopilot_request();
}
