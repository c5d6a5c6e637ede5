// The literal target discovery, kept as the reference for the fast one:
// every probe drawn, its index computed and is_interesting asked, one by one.
#include "autopilot/autopilot.h"
#include "autopilot/discovery_parts.h"
#include "view/random.h"

void discover_target_literal(float width, float height) {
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
        float x = 0.0f;
        float y = 0.0f;
        probe_point(index, &x, &y);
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
