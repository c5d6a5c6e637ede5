// Target discovery: random probes of mandel_counts for pixels with a middling
// escape value that differs from its neighbours; the first two found become
// the new target and one stacked alternative, a tenth of the view in size.
#include "autopilot/autopilot.h"
#include "view/random.h"

int is_interesting(int index) {
    if (index < 0 || index >= frame_width * frame_height) {
        return 0; // one past the last pixel is column 0 of row frame_height: a border
    }
    const int column = index % frame_width;
    const int row = index / frame_width;
    if (column == 0 || column == frame_width - 1 || row == 0 || row == frame_height - 1) {
        return 0;
    }
    const int16_t *counts = mandel_counts.values;
    const int v = counts[index];
    if (v <= 48 || v >= 96) {
        return 0;
    }
    const int below = index + frame_width;
    const int above = index - frame_width;
    const int lower_left = counts[below - 1];
    const int upper_left = counts[above - 1];
    const int lower_right = counts[below + 1];
    const int upper_right = counts[above + 1];
    // The two upper corners are not compared with each other.
    return v != counts[below] && v != counts[above] && v != counts[index - 1] &&
           v != counts[index + 1] && v != lower_left && v != upper_left && v != lower_right &&
           v != upper_right && lower_left != lower_right && lower_left != upper_left &&
           lower_right != upper_right;
}

static ViewRect rect_around(float x, float y, double dx, double dy) {
    ViewRect r;
    r.right = static_cast<float>(x + dx);
    r.left = static_cast<float>(x - dx);
    r.top = static_cast<float>(y + dy);
    r.bottom = static_cast<float>(y - dy);
    return r;
}

// A full stack drops its oldest entry: the newest alternatives belong to the
// views nearest the current one, and target_depth never passes the capacity.
static void push_target(ViewRect r) {
    if (target_depth >= target_stack_capacity) {
        for (int i = 1; i < target_stack_capacity; ++i) {
            target_stack[i - 1] = target_stack[i];
        }
        target_depth = target_stack_capacity - 1;
    }
    target_stack[target_depth] = r;
    target_depth = target_depth + 1;
}

void discover_target(float width, float height) {
    // A y of exactly 0.0 marks a point as not found yet.
    float first_x = 0.0f;
    float first_y = 0.0f;
    float second_x = 0.0f;
    float second_y = 0.0f;
    int probes = 0;
    while (second_y == 0.0f && probes < discovery_probe_budget) {
        const int r = random_draw();
        probes = probes + 1;
        // At most frame_width x frame_height: r x scale never exceeds 1.
        const int index =
            static_cast<int>(((r * random_fraction_scale) * frame_width) * frame_height);
        if (!is_interesting(index)) {
            continue;
        }
        step_x = (static_cast<double>(view.right) - static_cast<double>(view.left)) / frame_width;
        step_y = (static_cast<double>(view.top) - static_cast<double>(view.bottom)) / frame_height;
        const int column = index % frame_width;
        const int row = index / frame_width;
        // One pixel height above the sample point of the pixel's row.
        const float x = static_cast<float>(static_cast<double>(view.left) + column * step_x);
        const float y =
            static_cast<float>(static_cast<double>(view.bottom) + (frame_height - row) * step_y);
        if (first_y == 0.0f) {
            first_x = x;
            first_y = y;
        } else {
            second_x = x;
            second_y = y;
        }
    }
    if (second_y == 0.0f) {
        target_depth = 0;
        target = home_view;
        return;
    }
    const double dx = width * 0.05;
    const double dy = height * 0.05;
    target = rect_around(first_x, first_y, dx, dy);
    push_target(rect_around(second_x, second_y, dx, dy));
}
