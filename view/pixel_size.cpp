// The pixel size, written by view initialisation, the autopilot step, target
// discovery and the markers; the kernels only read it.
#include "view/view.h"

void set_pixel_size(double width, double height) {
    step_x = width / frame_width;
    step_y = height / frame_height;
}

// The edges widen to double and their difference is not rounded to float.
void set_pixel_size_of_view() {
    set_pixel_size(static_cast<double>(view.right) - static_cast<double>(view.left),
                   static_cast<double>(view.top) - static_cast<double>(view.bottom));
}
