// The one definition of every program-wide variable of the view state, with
// its value before the first view_init.
#include "view/random.h"
#include "view/view.h"

const ViewRect home_view = {5.0f, -5.0f, 4.0f, -4.0f};

ViewRect view = {0.0f, 0.0f, 0.0f, 0.0f};
ViewRect prev_view = {0.0f, 0.0f, 0.0f, 0.0f};
ViewRect target = {0.0f, 0.0f, 0.0f, 0.0f};
double step_x = 0.0;
double step_y = 0.0;
int frame_width = 0;
int frame_height = 0;

int autopilot_on = 1;
int autopilot_request = 0;
int circle_bailout = 1;
int bailout_request = 0;
int palette_index = 0;
int palette_request = 0;
int show_markers = 0;
int markers_request = 0;

ViewRect target_stack[target_stack_capacity] = {};
int target_depth = 0;

float last_step_x = 0.0f;
float last_step_y = 0.0f;
int stuck_ticks = 0;

CountFrame mandel_counts = {nullptr};
RgbFrame mandel_rgb = {nullptr};
CountFrame julia_counts = {nullptr};
RgbFrame julia_rgb = {nullptr};

void restore_initial_state() {
    view = prev_view = target = ViewRect{0.0f, 0.0f, 0.0f, 0.0f};
    step_x = step_y = 0.0;
    autopilot_on = 1;
    autopilot_request = 0;
    circle_bailout = 1;
    bailout_request = 0;
    palette_index = 0;
    palette_request = 0;
    show_markers = 0;
    markers_request = 0;
    for (ViewRect &r : target_stack) {
        r = ViewRect{0.0f, 0.0f, 0.0f, 0.0f};
    }
    target_depth = 0;
    last_step_x = last_step_y = 0.0f;
    stuck_ticks = 0;
    random_state = 0;
}
