// The WebAssembly build's benchmark, run under node: the literal renderers
// beside the engine on each path for the home, inside and boundary views
// (and the Julia frames of the home and inside views),
// as ratios, and the real frame tick on the quiet backend (a roam from the
// home view, and the worst tick: inside view, Julia frame shown, a discovery
// that fails after all its probes). Each figure is the best of five rounds,
// a round repeating the work for at least a fifth of a second.
#include "bench/bench_scenes.h"
#include "render/escape_lanes.h"
#include "render/reference_render.h"
#include "render/render.h"
#include "shell/shell.h"
#include "view/random.h"
#include "hosts/quiet/quiet_host.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Seconds per call of work(); prepare() runs untimed before each call.
template <typename Prepare, typename Work> double best_time(Prepare prepare, Work work) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        double timed = 0.0;
        int calls = 0;
        while (timed < 0.2 || calls < 3) {
            prepare();
            const double start = now_seconds();
            work();
            timed += now_seconds() - start;
            ++calls;
        }
        if (timed / calls < best) {
            best = timed / calls;
        }
    }
    return best;
}

template <typename Work> double best_time(Work work) {
    return best_time([] {}, work);
}

// The literal renderer against the engine on every path, for one view.
template <typename Literal, typename Fast>
void render_view(const BenchView &v, Literal literal_render, Fast fast_render) {
    bench_show(v.rect);
    const double literal = best_time(literal_render);
    for (int path = escape_path_generic; path <= escape_path_avx512; ++path) {
        if (!escape_path_force(path)) {
            continue;
        }
        const double fast = best_time(fast_render);
        escape_path_force(-1);
        const char *chosen = path == escape_path_current() ? " (chosen)" : "";
        std::printf("%-8s %-19s %12.3f %12.3f %9.1fx\n", v.name,
                    (std::string(escape_path_name(path)) + chosen).c_str(), literal * 1e3,
                    fast * 1e3, literal / fast);
    }
}

void render_views() {
    std::printf("%-28s %12s %12s %10s\n", "render_mandel", "literal ms", "fast ms", "speed-up");
    for (const BenchView &v : bench_views) {
        render_view(
            v, [] { render_mandel_literal(); }, [] { render_mandel(); });
    }
    // The Julia frame at the home view, and at the inside view (the worst
    // tick's Julia frame).
    std::printf("\n%-28s %12s %12s %10s\n", "render_julia", "literal ms", "fast ms", "speed-up");
    for (const BenchView &v : {bench_views[0], bench_views[1]}) {
        render_view(
            v, [] { render_julia_literal(); }, [] { render_julia(); });
    }
}

void frame_ticks() {
    HWND window = quiet_window();
    const int roam_ticks = 200;
    const double roam = best_time(
        [] {
            fix_calendar_time(1766400000u);
            view_init();
            show_julia = 0;
            circle_bailout = 1;
            palette_index = 0;
        },
        [window] {
            for (int i = 0; i < roam_ticks; ++i) {
                frame_tick(window);
            }
        });
    std::printf("\nframe_tick/roaming: %.0f ticks/s (%.3f ms a tick)\n", roam_ticks / roam,
                roam / roam_ticks * 1e3);

    const std::vector<int16_t> inside_counts = bench_inside_counts();
    const double worst = best_time([&inside_counts] { bench_set_up_worst_tick(inside_counts); },
                                   [window] { frame_tick(window); });
    show_julia = 0;
    std::printf("frame_tick/worst:   %.3f ms (%.0f ticks/s)\n", worst * 1e3, 1.0 / worst);
}

} // namespace

int main() {
    std::printf("engine path chosen: %s\n\n", escape_path_name(escape_path_current()));
    render_views();
    frame_ticks();
    return 0;
}
