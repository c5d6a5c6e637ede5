// Target markers: a 3 x 3 block with red 255 at the center of the target and
// of every stacked target, drawn into mandel_rgb after it has been colored.
#include "render/render.h"

#include "view/numbers.h"

int marked_pixels[marked_pixel_capacity] = {};
int marked_pixel_count = 0;

int in_frame(int x, int y) {
    return (x >= 0 && x < frame_width && y >= 0 && y < frame_height) ? 1 : 0;
}

void mark_center(ViewRect r) {
    set_pixel_size_of_view();
    const double center_column =
        ((static_cast<double>(r.right) + static_cast<double>(r.left)) * 0.5 -
         static_cast<double>(view.left)) /
        step_x;
    const double center_row = (static_cast<double>(view.top) -
                               (static_cast<double>(r.top) + static_cast<double>(r.bottom)) * 0.5) /
                              step_y;
    int x = 0;
    int y = 0;
    if (!truncate_to_int(center_column, &x) || !truncate_to_int(center_row, &y)) {
        return;
    }
    // A block centered further out than one pixel beyond an edge touches no
    // pixel of the frame; leaving it here also keeps x +- 1 from overflowing.
    if (x < -1 || x > frame_width || y < -1 || y > frame_height) {
        return;
    }
    static const int offsets[9][2] = {{0, 0},  {1, 0},  {-1, 0}, {0, 1},  {1, 1},
                                      {-1, 1}, {0, -1}, {1, -1}, {-1, -1}};
    for (const auto &offset : offsets) {
        const int column = x + offset[0];
        const int row = y + offset[1];
        if (in_frame(column, row)) {
            mandel_rgb.channels[3 * (row * frame_width + column)] = 255;
            if (marked_pixel_count < marked_pixel_capacity) {
                marked_pixels[marked_pixel_count++] = row * frame_width + column;
            }
        }
    }
}

void draw_markers() {
    mark_center(target);
    const int depth = target_depth < target_stack_capacity ? target_depth : target_stack_capacity;
    for (int i = 0; i < depth; ++i) {
        mark_center(target_stack[i]);
    }
}
