// Large pictures on the worker pool: the 3840 x 2880 poster of each view for
// 1, 2, 4 and 8 threads and every processor the process may use (run it
// under taskset to choose them), and the sharp tick of a 1280 x 960 window at
// the worst tick (the frame tick, then the large picture of the Julia frame
// it shows). Counters: pictures per second and, for the posters, millions of
// pixels per second.
#include "bands/large_render.h"
#include "bench/bench_scenes.h"
#include "hosts/quiet/quiet_host.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

int take_nothing(void *, const unsigned char *rgb, int, int) {
    benchmark::DoNotOptimize(rgb[0]);
    return 1;
}

void poster(benchmark::State &state, ViewRect rect, int threads) {
    bench_show(rect);
    render_mandel();
    const FrameRecord frame = *last_frame(0);
    BandPool *pool = band_pool_start(threads);
    LargeRenderBuffers buffers;
    for (auto _ : state) {
        render_large_picture(pool, &frame, 3840, 2880, take_nothing, nullptr, &buffers);
    }
    band_pool_stop(pool);
    state.counters["Mpixels/s"] =
        benchmark::Counter(3840.0 * 2880.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void sharp_tick(benchmark::State &state, int threads) {
    HWND window = quiet_window();
    const std::vector<int16_t> inside_counts = bench_inside_counts();
    BandPool *pool = band_pool_start(threads);
    LargeRenderBuffers buffers;
    for (auto _ : state) {
        state.PauseTiming();
        bench_set_up_worst_tick(inside_counts);
        state.ResumeTiming();
        frame_tick(window);
        const FrameRecord frame = *last_frame(show_julia);
        render_large_picture(pool, &frame, 1280, 960, take_nothing, nullptr, &buffers);
    }
    show_julia = 0;
    band_pool_stop(pool);
}

} // namespace

void register_poster_benchmarks() {
    std::vector<int> counts = {1, 2, 4, 8};
    const int all = usable_processor_count();
    if (all != 1 && all != 2 && all != 4 && all != 8) {
        counts.push_back(all);
    }
    for (const BenchView &v : bench_views) {
        for (int threads : counts) {
            const std::string name =
                std::string("poster/") + v.name + "/3840x2880/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(
                name.c_str(), [=](benchmark::State &state) { poster(state, v.rect, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    for (int threads : counts) {
        const std::string name = "sharp_tick/worst/1280x960/threads:" + std::to_string(threads);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [=](benchmark::State &state) { sharp_tick(state, threads); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
