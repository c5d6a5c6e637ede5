// The coordinates report: the current view and the target in a message box.
#include "shell/shell.h"

#include "view/numbers.h"

#include <cstdio>

int format_coordinates(ViewRect shown, ViewRect goal, char *text, size_t size) {
    // Sums and differences are stored as floats; a center is half the stored sum.
    const float view_sum_x = shown.right + shown.left;
    const float view_sum_y = shown.top + shown.bottom;
    const float view_width = shown.right - shown.left;
    const float goal_sum_x = goal.right + goal.left;
    const float goal_sum_y = goal.top + goal.bottom;
    const float goal_width = goal.right - goal.left;
    // Bounded: a text that would not fit (values of magnitude 1e12 and more,
    // after zooming far out, print with twenty and more characters) is cut
    // after size - 1 characters, and the box shows its beginning.
    const int length = std::snprintf(
        text, size,
        "x (%f to %f); y (%f to %f)\ncenter: (%f,%f); width: %f\n\n"
        "target x: (%f to %f) y: (%f to%f)\ncenter: (%f,%f); width: %f",
        printable(static_cast<double>(shown.left)), printable(static_cast<double>(shown.right)),
        printable(static_cast<double>(shown.bottom)), printable(static_cast<double>(shown.top)),
        printable(0.5 * static_cast<double>(view_sum_x)),
        printable(0.5 * static_cast<double>(view_sum_y)),
        printable(static_cast<double>(view_width)), printable(static_cast<double>(goal.left)),
        printable(static_cast<double>(goal.right)), printable(static_cast<double>(goal.bottom)),
        printable(static_cast<double>(goal.top)), printable(0.5 * static_cast<double>(goal_sum_x)),
        printable(0.5 * static_cast<double>(goal_sum_y)),
        printable(static_cast<double>(goal_width)));
    if (length < 0 || size == 0) {
        if (size > 0) {
            text[0] = '\0';
        }
        return 0;
    }
    return static_cast<size_t>(length) < size ? length : static_cast<int>(size - 1);
}

// The timer stands still while the box is open, so does the picture; the
// thread then pauses half a second before the next tick. No tick here.
void show_coordinates(HWND window) {
    char text[coordinates_text_size];
    format_coordinates(copy_view(), copy_target(), text, sizeof text);
    KillTimer(window, tick_timer_id);
    MessageBoxA(window, text, "Coordinates", MB_OK);
    SetTimer(window, tick_timer_id, tick_interval_ms, NULL);
    Sleep(500);
}
