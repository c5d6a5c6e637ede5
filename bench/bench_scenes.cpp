// The views the benchmarks measure and the state each starts from.
#include "bench/bench_scenes.h"

#include "render/render.h"
#include "shell/shell.h"
#include "view/random.h"

#include <cstring>

const BenchView bench_views[3] = {
    {"home", {5.0f, -5.0f, 4.0f, -4.0f}},
    {"inside", {-0.1f, -0.2f, 0.05f, -0.05f}},
    {"boundary",
     {-0.7436f + 0.0015f, -0.7436f - 0.0015f, 0.1318f + 0.001125f, 0.1318f - 0.001125f}},
};

void bench_show(ViewRect rect) {
    static int initialised = 0;
    if (!initialised) {
        fix_calendar_time(1766400000u);
        view_init();
        initialised = 1;
    }
    view = rect;
    set_pixel_size_of_view();
    circle_bailout = 1;
    palette_index = 0;
    palette_request = bailout_request = markers_request = 0;
    show_markers = 0;
}

double bench_escape_iterations(int julia) {
    const float cr = static_cast<float>((static_cast<double>(view.right) + view.left) * 0.5);
    const float ci = static_cast<float>((static_cast<double>(view.top) + view.bottom) * 0.5);
    double total = 0.0;
    for (int row = 0; row < frame_height; ++row) {
        for (int column = 0; column < frame_width; ++column) {
            total += julia ? julia_escape(column, row, cr, ci) / 8 : mandel_escape(column, row);
        }
    }
    return total;
}

std::vector<int16_t> bench_inside_counts() {
    bench_show(bench_views[1].rect);
    render_mandel();
    return std::vector<int16_t>(mandel_counts.values, mandel_counts.values + fixed_frame_pixels);
}

void bench_set_up_worst_tick(const std::vector<int16_t> &inside_counts) {
    bench_show(bench_views[1].rect);
    std::memcpy(mandel_counts.values, inside_counts.data(), fixed_frame_pixels * sizeof(int16_t));
    target = view;
    target_depth = 0;
    prev_view = home_view;
    last_step_x = last_step_y = 0.0f;
    autopilot_on = 1;
    random_seed(12345u);
    show_julia = 1;
}
