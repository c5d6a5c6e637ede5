// The deep engine on the benchmark locations (deep-locations.txt): one
// whole picture per iteration, the reference orbit and tables included, as a
// user waits for it. deep_render/<location>/<W>x<H>/threads:N (Time is the
// wall time; the pool's workers do not count in CPU); the counters
// give the bytes of the orbit and of the tables, the orbit's length and its
// precision. Each case runs on the lanes the engine chooses and, as
// .../path:scalar, on the scalar loop (the same picture).
#include "bands/band_pool.h"
#include "deep/deep_render.h"
#include "deep/pixel_lanes.h"
#include "tests/deep/location_list.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct DeepCase {
    const char *location;
    int width;
    int height;
    int threads;
};

// Issue 28's targets: Flake at 1, 3 and 8 threads, Flake large, the 1e50
// case, a location beyond 1e500 with 120,000 iterations on 8 threads, and a
// million iterations at 1e1000 (the orbit's and tables' memory).
const DeepCase kCases[] = {
    {"flake", 1024, 768, 1},     {"flake", 1024, 768, 3},      {"flake", 1024, 768, 8},
    {"flake", 2400, 2400, 3},    {"flake-1e50", 1024, 768, 1}, {"e533", 1024, 768, 8},
    {"e1000-1e6", 1024, 768, 8},
};

void deep_picture(benchmark::State &state, const DeepLocation &location, DeepCase shape, int path) {
    deep_lane_path_force(path);
    BandPool *pool = shape.threads > 1 ? band_pool_start(shape.threads) : nullptr;
    std::vector<uint32_t> counts(static_cast<size_t>(shape.width) *
                                 static_cast<size_t>(shape.height));
    DeepPreparedInfo info{};
    for (auto _ : state) {
        std::string problem;
        DeepPrepared *prepared =
            deep_prepare(location, shape.width, shape.height, DeepSettings{}, &problem);
        if (!prepared) {
            state.SkipWithError(problem.c_str());
            break;
        }
        deep_render(prepared, pool, counts.data(), nullptr, nullptr, nullptr);
        info = deep_prepared_info(prepared);
        deep_release(prepared);
        benchmark::DoNotOptimize(counts.data());
    }
    state.counters["orbit_MB"] = static_cast<double>(info.orbit_bytes) / 1e6;
    state.counters["tables_MB"] = static_cast<double>(info.table_bytes) / 1e6;
    state.counters["orbit_length"] = static_cast<double>(info.orbit_length);
    state.counters["bits"] = info.precision_bits;
    if (pool)
        band_pool_stop(pool);
    deep_lane_path_force(-1);
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<zq_deep_check::NamedLocation> locations =
        zq_deep_check::read_location_list(ZQ_DEEP_BENCH_LOCATIONS);
    for (const DeepCase &shape : kCases) {
        for (const zq_deep_check::NamedLocation &named : locations) {
            if (named.name != shape.location)
                continue;
            DeepLocation location;
            location.re = named.location.re;
            location.im = named.location.im;
            location.zoom = named.location.zoom;
            location.iterations = named.location.iterations;
            const std::string name =
                "deep_render/" + named.name + "/" + std::to_string(shape.width) + "x" +
                std::to_string(shape.height) + "/threads:" + std::to_string(shape.threads);
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State &state) {
                deep_picture(state, location, shape, -1);
            })->Unit(benchmark::kSecond);
            benchmark::RegisterBenchmark((name + "/path:scalar").c_str(), [=](benchmark::State
                                                                                  &state) {
                deep_picture(state, location, shape, deep_lane_path_scalar);
            })->Unit(benchmark::kSecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
