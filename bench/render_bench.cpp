// render_mandel at the home, inside and boundary views and render_julia at
// the home view: the literal renderers beside the engine on every path this
// processor runs. Counters: frames per second, and time per escape iteration
// of the literal kernel (s/iter, with an SI prefix: 4.9n is 4.9 ns). The
// engine skips the iterations of cycling orbits, so its figure is its frame
// time over the iterations the literal kernel does.
#include "bench/bench_scenes.h"
#include "render/escape_lanes.h"
#include "render/reference_render.h"
#include "render/render.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void render_frame(benchmark::State &state, ViewRect rect, int julia, int path) {
    bench_show(rect);
    const double iterations = bench_escape_iterations(julia);
    if (path >= 0 && !escape_path_force(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    for (auto _ : state) {
        if (path < 0) {
            julia ? render_julia_literal() : render_mandel_literal();
        } else {
            julia ? render_julia() : render_mandel();
        }
        benchmark::DoNotOptimize(mandel_counts.values[0]);
        benchmark::DoNotOptimize(julia_counts.values[0]);
        benchmark::ClobberMemory();
    }
    escape_path_force(-1);
    state.counters["frames/s"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s/iter"] = benchmark::Counter(
        iterations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void register_one(const std::string &name, ViewRect rect, int julia, int path) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &state) {
        render_frame(state, rect, julia, path);
    })->Unit(benchmark::kMillisecond);
}

} // namespace

void register_render_benchmarks() {
    for (const BenchView &v : bench_views) {
        const std::string base = std::string("render_mandel/") + v.name + "/";
        register_one(base + "literal", v.rect, 0, -1);
        for (int path = escape_path_avx512; path >= escape_path_generic; --path) {
            if (escape_path_available(path)) {
                register_one(base + escape_path_name(path), v.rect, 0, path);
            }
        }
    }
    const std::string base = "render_julia/home/";
    register_one(base + "literal", bench_views[0].rect, 1, -1);
    for (int path = escape_path_avx512; path >= escape_path_generic; --path) {
        if (escape_path_available(path)) {
            register_one(base + escape_path_name(path), bench_views[0].rect, 1, path);
        }
    }
}
