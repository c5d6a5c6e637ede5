// One autopilot step per frame tick: request, size, tolerances, the reset
// guards, arrival with pop or discovery, and (autopilot on) the 5% move.
#include "autopilot/autopilot.h"
#include "view/numbers.h"
#include "view/random.h"

#include <cmath>
#include <cstdio>

static int view_has_arrived(float tolerance_x, float tolerance_y) {
    return std::fabs(static_cast<double>(view.right) - target.right) < tolerance_x &&
           std::fabs(static_cast<double>(view.left) - target.left) < tolerance_x &&
           std::fabs(static_cast<double>(view.top) - target.top) < tolerance_y &&
           std::fabs(static_cast<double>(view.bottom) - target.bottom) < tolerance_y;
}

// The 5% step is rounded to single before it is added.
static float glide_edge(float edge, float goal) {
    const float d = static_cast<float>((static_cast<double>(goal) - edge) * 0.05);
    return static_cast<float>(static_cast<double>(edge) + d);
}

static void print_stuck_diagnostics(float width, float height) {
    std::printf("stuck!?\n");
    std::printf("width: %.11e, height: %.11e\n", printable(width), printable(height));
    std::printf("pix[%.11e,%.11e,%.11e,%.11e]\n", printable(last_step_x), printable(step_x),
                printable(last_step_y), printable(step_y));
    std::printf("now[%.11e,%.11e,%.11e,%.11e]\n\n", printable(view.left), printable(view.right),
                printable(view.bottom), printable(view.top));
}

void autopilot_step() {
    if (autopilot_request != 0) {
        autopilot_on = autopilot_on == 0 ? 1 : 0;
        autopilot_request = 0;
    }

    const float width = static_cast<float>(static_cast<double>(view.right) - view.left);
    const float height = static_cast<float>(static_cast<double>(view.top) - view.bottom);
    set_pixel_size(width, height);

    const float tolerance_x = static_cast<float>(std::fabs(step_x) * 35.0);
    const float tolerance_y = static_cast<float>(std::fabs(step_y) * 35.0);

    // Exact comparisons; a float compared with a double is widened, so guards
    // 1 and 2 hold only when the pixel size is itself a float equal to the
    // recorded one.
    const int reset = last_step_x == step_x || last_step_y == step_y ||
                      target.right == target.left || target.top == target.bottom ||
                      prev_view.left == view.left || prev_view.right == view.right ||
                      prev_view.bottom == view.bottom || prev_view.top == view.top;

    if (reset) {
        target_depth = 0;
        target = home_view;
        stuck_ticks = 0;
    } else if (view_has_arrived(tolerance_x, tolerance_y)) {
        if (target_depth > 0) {
            const int r = random_draw();
            if (r * random_fraction_scale > 0.4) {
                target_depth = target_depth - 1;
                target = target_stack[target_depth];
            } else {
                discover_target(width, height);
            }
        } else {
            discover_target(width, height);
        }
        stuck_ticks = 0;
    }

    if (autopilot_on == 0) {
        return;
    }
    prev_view = view;
    view.right = glide_edge(view.right, target.right);
    view.left = glide_edge(view.left, target.left);
    view.top = glide_edge(view.top, target.top);
    view.bottom = glide_edge(view.bottom, target.bottom);
    last_step_x = static_cast<float>(step_x);
    last_step_y = static_cast<float>(step_y);
    stuck_ticks = stuck_ticks + 1;
    if (stuck_ticks > 200) {
        print_stuck_diagnostics(width, height);
    }
}
