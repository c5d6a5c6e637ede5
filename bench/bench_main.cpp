// The benchmark program: every benchmark, then a table of literal time over
// fast time for each benchmark that has a literal twin in the same run.
#include "bench/bench_scenes.h"

#include <benchmark/benchmark.h>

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
#endif

int main(int argc, char **argv) {
    register_render_benchmarks();
    register_discovery_benchmarks();
#if ZQ_BENCH_TICK
    register_tick_benchmarks();
    register_poster_benchmarks();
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
