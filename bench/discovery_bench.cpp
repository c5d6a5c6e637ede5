// discover_target on a frame with no interesting pixel (the inside view):
// all 2,000,000 probes, literal beside fast. Counter: probes per second.
#include "autopilot/autopilot.h"
#include "autopilot/discovery_parts.h"
#include "bench/bench_scenes.h"
#include "render/reference_render.h"
#include "view/random.h"

#include <benchmark/benchmark.h>

namespace {

void discover(benchmark::State &state, int literal) {
    bench_show(bench_views[1].rect);
    render_mandel_literal();
    const float width = static_cast<float>(static_cast<double>(view.right) - view.left);
    const float height = static_cast<float>(static_cast<double>(view.top) - view.bottom);
    for (auto _ : state) {
        random_seed(12345u);
        target_depth = 3;
        literal ? discover_target_literal(width, height) : discover_target(width, height);
        benchmark::DoNotOptimize(random_state);
    }
    state.counters["probes/s"] = benchmark::Counter(static_cast<double>(discovery_probe_budget),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

void register_discovery_benchmarks() {
    benchmark::RegisterBenchmark("discover_target/no_interesting/literal", [](benchmark::State &s) {
        discover(s, 1);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("discover_target/no_interesting/fast", [](benchmark::State &s) {
        discover(s, 0);
    })->Unit(benchmark::kMillisecond);
}
