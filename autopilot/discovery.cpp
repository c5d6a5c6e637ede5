// Target discovery: random probes of mandel_counts for pixels with a middling
// escape value that differs from its neighbours; the first two found become
// the new target and one stacked alternative, a tenth of the view in size.
#include "autopilot/autopilot.h"
#include "autopilot/discovery_parts.h"
#include "autopilot/interest_table.h"
#include "view/random.h"
#include "view/random_skip.h"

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

ViewRect rect_around(float x, float y, double dx, double dy) {
    ViewRect r;
    r.right = static_cast<float>(x + dx);
    r.left = static_cast<float>(x - dx);
    r.top = static_cast<float>(y + dy);
    r.bottom = static_cast<float>(y - dy);
    return r;
}

// A full stack drops its oldest entry: the newest alternatives belong to the
// views nearest the current one, and target_depth never passes the capacity.
void push_target(ViewRect r) {
    if (target_depth >= target_stack_capacity) {
        for (int i = 1; i < target_stack_capacity; ++i) {
            target_stack[i - 1] = target_stack[i];
        }
        target_depth = target_stack_capacity - 1;
    }
    target_stack[target_depth] = r;
    target_depth = target_depth + 1;
}

void probe_point(int index, float *x, float *y) {
    set_pixel_size_of_view();
    const int column = index % frame_width;
    const int row = index / frame_width;
    // One pixel height above the sample point of the pixel's row.
    *x = static_cast<float>(static_cast<double>(view.left) + column * step_x);
    *y = static_cast<float>(static_cast<double>(view.bottom) + (frame_height - row) * step_y);
}

// The probes of a search, as the literal loop makes them: the first and the
// second point found (a y of exactly 0.0 marks a point as not found yet).
struct Search {
    float first_x;
    float first_y;
    float second_x;
    float second_y;
    int probes;
};

// Records the interesting pixel `index` as the literal loop does, pixel
// size included.
static void take_point(Search *s, int index) {
    float x = 0.0f;
    float y = 0.0f;
    probe_point(index, &x, &y);
    if (s->first_y == 0.0f) {
        s->first_x = x;
        s->first_y = y;
    } else {
        s->second_x = x;
        s->second_y = y;
    }
}

// Probes one by one with is_interesting, up to `limit` probes in all.
static void probe_directly(Search *s, int limit) {
    while (s->second_y == 0.0f && s->probes < limit) {
        const int r = random_draw();
        s->probes = s->probes + 1;
        const int index = draw_index(r);
        if (is_interesting(index)) {
            take_point(s, index);
        }
    }
}

// Most frames give their two points within a few hundred probes; those go
// on probing directly. A frame that has not by then gets the table of its
// interesting pixels. If no draw can reach one, the rest of the budget
// changes nothing but the generator, which is jumped ahead; otherwise the
// probes go on with a table lookup each.
static const int direct_probes = 4096;

void discover_target(float width, float height) {
    Search s = {0.0f, 0.0f, 0.0f, 0.0f, 0};
    probe_directly(&s, direct_probes);
    if (s.second_y == 0.0f && s.probes < discovery_probe_budget) {
        static uint8_t by_draw[32768];
        const uint8_t *interesting = interest_table_build();
        if (interesting == nullptr) {
            probe_directly(&s, discovery_probe_budget);
        } else if (interesting_draws_build(interesting, by_draw) == 0) {
            random_skip(static_cast<uint32_t>(discovery_probe_budget - s.probes));
            s.probes = discovery_probe_budget;
        } else {
            while (s.second_y == 0.0f && s.probes < discovery_probe_budget) {
                const int r = random_draw();
                s.probes = s.probes + 1;
                if (by_draw[r] != 0) {
                    take_point(&s, draw_index(r));
                }
            }
        }
    }
    if (s.second_y == 0.0f) {
        target_depth = 0;
        target = home_view;
        return;
    }
    const double dx = width * 0.05;
    const double dy = height * 0.05;
    target = rect_around(s.first_x, s.first_y, dx, dy);
    push_target(rect_around(s.second_x, s.second_y, dx, dy));
}
