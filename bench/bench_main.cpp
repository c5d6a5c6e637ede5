// The benchmark program: every benchmark, then a table of literal time over
// fast time for each benchmark that has a literal twin in the same run, and
// one of the avx2 time over the avx512 time where both paths ran.
#include "bench/bench_scenes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>

namespace {

// The console table as usual, and afterwards the ratios: for every
// benchmark a/b/literal, the time of a/b/literal over that of each a/b/x.
// With repetitions the medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            const double time = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    medians_[name] = time;
                }
            } else {
                times_[name] = time;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::map<std::string, double> times = times_;
        for (const auto &m : medians_) {
            times[m.first] = m.second;
        }
        std::printf("\n%-40s %14s %14s %10s\n", "fast against literal", "literal", "fast",
                    "speed-up");
        for (const auto &t : times) {
            const std::string &name = t.first;
            const size_t slash = name.rfind('/');
            if (slash == std::string::npos || name.compare(slash + 1, 7, "literal") == 0) {
                continue;
            }
            const auto literal = times.find(name.substr(0, slash) + "/literal");
            if (literal == times.end()) {
                continue;
            }
            std::printf("%-40s %14.4f %14.4f %9.1fx\n", name.c_str(), literal->second, t.second,
                        literal->second / t.second);
        }
        std::printf("(times per call in the time unit of the table above)\n");
        // The widest engine path against the next one, view by view, and
        // their geometric mean.
        std::printf("\n%-40s %14s %14s %10s\n", "avx512 against avx2", "avx2", "avx512",
                    "speed-up");
        double log_sum = 0.0;
        int compared = 0;
        for (const auto &t : times) {
            const std::string &name = t.first;
            const std::string suffix = "/avx512";
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
                continue;
            }
            const auto avx2 = times.find(name.substr(0, name.size() - suffix.size()) + "/avx2");
            if (avx2 == times.end()) {
                continue;
            }
            std::printf("%-40s %14.4f %14.4f %9.2fx\n", name.c_str(), avx2->second, t.second,
                        avx2->second / t.second);
            log_sum += std::log(avx2->second / t.second);
            compared += 1;
        }
        if (compared > 0) {
            std::printf("%-40s %14s %14s %9.2fx\n", "geometric mean", "", "",
                        std::exp(log_sum / compared));
        }
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

} // namespace

void register_render_benchmarks();
void register_discovery_benchmarks();
#if ZQ_BENCH_TICK
void register_tick_benchmarks();
void register_poster_benchmarks();
void register_poster_file_benchmarks();
#endif

int main(int argc, char **argv) {
    register_render_benchmarks();
    register_discovery_benchmarks();
#if ZQ_BENCH_TICK
    register_tick_benchmarks();
    register_poster_benchmarks();
    register_poster_file_benchmarks();
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Colors only on a terminal; counters always as columns.
    RatioReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
