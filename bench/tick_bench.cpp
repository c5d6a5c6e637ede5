// The frame tick on our headless Win32 layer: a roam from the home view, the
// worst tick (inside view, Julia frame shown, a discovery that fails after
// all 2,000,000 probes), and the 76,800-pixel transfer with SetPixelV.
#include "bench/bench_scenes.h"
#include "render/render.h"
#include "shell/shell.h"
#include "view/random.h"
#include "hosts/quiet/quiet_host.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int roam_ticks = 200;

// Counters per tick for a benchmark iteration of `ticks` ticks.
void tick_counters(benchmark::State &state, int ticks) {
    state.counters["ticks/s"] =
        benchmark::Counter(ticks, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s/tick"] = benchmark::Counter(
        ticks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 200 ticks of the autopilot from a fresh start with a fixed seed.
void tick_roaming(benchmark::State &state) {
    HWND window = quiet_window();
    for (auto _ : state) {
        state.PauseTiming();
        fix_calendar_time(1766400000u);
        view_init();
        show_julia = 0;
        circle_bailout = 1;
        palette_index = 0;
        state.ResumeTiming();
        for (int i = 0; i < roam_ticks; ++i) {
            frame_tick(window);
        }
    }
    tick_counters(state, roam_ticks);
}

// One tick that has it all: the view has arrived at a target inside the
// set, so discovery searches a frame without interesting pixels and fails;
// the Julia frame is shown, so both renderers run.
void tick_worst(benchmark::State &state) {
    HWND window = quiet_window();
    const std::vector<int16_t> inside_counts = bench_inside_counts();
    for (auto _ : state) {
        state.PauseTiming();
        bench_set_up_worst_tick(inside_counts);
        state.ResumeTiming();
        frame_tick(window);
    }
    show_julia = 0;
    tick_counters(state, 1);
}

void transfer(benchmark::State &state) {
    quiet_window();
    bench_show(bench_views[2].rect);
    render_mandel();
    for (auto _ : state) {
        transfer_frame(get_mandel_rgb());
        benchmark::ClobberMemory();
    }
    state.counters["pixels/s"] = benchmark::Counter(fixed_frame_width * fixed_frame_height,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

void register_tick_benchmarks() {
    benchmark::RegisterBenchmark("frame_tick/roaming", tick_roaming)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame_tick/worst", tick_worst)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("transfer_frame/76800_pixels", transfer)
        ->Unit(benchmark::kMicrosecond);
}
