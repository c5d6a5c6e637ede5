// Setting the view state up: view_init at window creation, view_reset for the
// Escape command, and the accessors the shell reads the state through.
#include "view/random.h"
#include "view/view.h"

#include <cstdio>
#include <cstdlib>

static int16_t *allocate_frame(int channels_per_pixel) {
    size_t count = static_cast<size_t>(frame_width) * static_cast<size_t>(frame_height) *
                   static_cast<size_t>(channels_per_pixel);
    void *memory = std::malloc(count * sizeof(int16_t));
    if (memory == nullptr) {
        // The program cannot show anything without its frames.
        std::fputs("Zephyrquill: not enough memory for the frames\n", stderr);
        std::exit(EXIT_FAILURE);
    }
    return static_cast<int16_t *>(memory);
}

void view_init() {
    random_seed(calendar_time_seconds());
    view = home_view;
    if (mandel_rgb.channels == nullptr) {
        frame_width = fixed_frame_width;
        frame_height = fixed_frame_height;
        mandel_rgb.channels = allocate_frame(3);
        julia_rgb.channels = allocate_frame(3);
        mandel_counts.values = allocate_frame(1);
        julia_counts.values = allocate_frame(1);
    }
    set_pixel_size_of_view();
    target = view;
    prev_view.right = static_cast<float>(view.right * 2.0);
    prev_view.left = static_cast<float>(view.left * 2.0);
    prev_view.top = static_cast<float>(view.top * 2.0);
    prev_view.bottom = static_cast<float>(view.bottom * 2.0);
    circle_bailout = 1;
    autopilot_on = 1;
    target_depth = 0;
    show_markers = 0;
}

void view_reset() {
    if (autopilot_on != 0) {
        target_depth = 0;
        target = home_view;
        return;
    }
    view_init();
}

ViewRect copy_view() {
    return view;
}

ViewRect copy_target() {
    return target;
}

RgbFrame get_mandel_rgb() {
    return mandel_rgb;
}

RgbFrame get_julia_rgb() {
    return julia_rgb;
}
