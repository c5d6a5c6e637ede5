// zephyrquill-deep fly: the deep autopilot without a window, for so many
// steps (the same place on every machine and thread count) or so many
// seconds (as far as this machine gets), the place written as a location
// file. Only the steps that read a picture render one.
#include "hosts/deep-cli/deep_commands.h"

#include "deep-autopilot/deep_autopilot.h"
#include "deep/deep_render.h"
#include "hosts/common/threads_option.h"
#include "hosts/deep-cli/deep_files.h"
#include "hosts/deep-cli/flight_options.h"
#include "hosts/deep-cli/picture_size.h"

#include "zq_version.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

struct FlyOptions {
    uint32_t seed = 0;
    uint64_t steps = 0;
    double seconds = 0.0;
    const char *out = nullptr;
    const char *from = nullptr;
    int width = 1280;
    int height = 720;
    bool seed_given = false;
};

FlyOptions &options_of(void *context) {
    return *static_cast<FlyOptions *>(context);
}

const char *take_seconds(const char *value, void *context) {
    char *end = nullptr;
    const double seconds = std::strtod(value, &end);
    if (end == value || *end != '\0' || !(seconds > 0.0 && seconds <= 1e6) ||
        (*value < '0' || *value > '9')) {
        return "the seconds are a number above 0, at most 1000000";
    }
    options_of(context).seconds = seconds;
    return nullptr;
}

const char *take_size(const char *value, void *context) {
    FlyOptions &chosen = options_of(context);
    return deep_picture_size_parse(value, &chosen.width, &chosen.height)
               ? nullptr
               : "the size is WxH, each 3 .. 16384 (1280x720)";
}

int refuse(const std::string &what) {
    std::fprintf(stderr, "zephyrquill-deep fly: %s\n", what.c_str());
    return 2;
}

using Clock = std::chrono::steady_clock;

struct Flight {
    DeepAutopilot autopilot;
    const FlyOptions *options;
    Clock::time_point start;
    bool timed;
    bool terminal;
    std::vector<uint32_t> counts;
};

double seconds_since(const Flight &flight) {
    return std::chrono::duration<double>(Clock::now() - flight.start).count();
}

// A timed flight stops in the middle of a render when its time is up.
int keep_rendering(void *context, int, int) {
    const Flight &flight = *static_cast<const Flight *>(context);
    return !flight.timed || seconds_since(flight) < flight.options->seconds;
}

// The zoom as "1.23e157": three digits are enough to follow a flight.
std::string short_zoom(const std::string &zoom) {
    const size_t e = zoom.find('e');
    const std::string mantissa = zoom.substr(0, e);
    return mantissa.substr(0, 4) + (e == std::string::npos ? "" : zoom.substr(e));
}

void show_progress(const Flight &flight, const DeepLocation &at) {
    if (flight.terminal) {
        std::fprintf(stderr, "\rstep %llu  zoom %s  iterations %u  %.0f s   ",
                     static_cast<unsigned long long>(flight.autopilot.steps),
                     short_zoom(at.zoom).c_str(), at.iterations, seconds_since(flight));
        std::fflush(stderr);
    }
}

// Renders the current place; false when the time ran out first, or (with
// the reason) when it cannot be rendered.
bool render_here(Flight *flight, std::string *problem) {
    const DeepLocation at = deep_autopilot_location(flight->autopilot);
    const int width = flight->options->width;
    const int height = flight->options->height;
    DeepPrepared *prepared = deep_prepare(at, width, height, DeepSettings(), problem);
    if (prepared == nullptr) {
        return false;
    }
    flight->counts.resize(static_cast<size_t>(width) * height);
    const int done = deep_render(prepared, large_picture_pool(), flight->counts.data(), nullptr,
                                 keep_rendering, flight);
    deep_release(prepared);
    return done != 0;
}

} // namespace

int fly_command(int argc, char **argv) {
    FlyOptions chosen;
    const CommandLineOption options[] = {
        {"--seed", 0, "N", "the flight's seed (0 .. 4294967295): the same seed, the same flight",
         take_flight_seed<FlyOptions>},
        {"--steps", 0, "K", "fly K steps (1 .. 1000000000): the same place everywhere",
         take_flight_steps<FlyOptions>},
        {"--seconds", 0, "S", "fly as far as S seconds allow (as far as this machine gets)",
         take_seconds},
        {"--out", 0, "FILE", "where the flight got to, as a TOML location file",
         take_value<FlyOptions, &FlyOptions::out>},
        {"--size", 0, "WxH", "the pictures the flight reads (default 1280x720)", take_size},
        {"--from", 0, "FILE", "start from FILE's location (default: the whole set)",
         take_value<FlyOptions, &FlyOptions::from>},
        threads_option,
    };
    const ProgramUsage usage = {
        "zephyrquill-deep fly", ZQ_VERSION,
        "--seed N (--steps K | --seconds S) --out FILE.toml [OPTION]...",
        "Flies the deep autopilot without a window; see zephyrquill-deep(1)."};
    const int answered = answer_command_line(usage, options, &chosen, argc, argv);
    if (answered >= 0) {
        return answered;
    }
    if (!chosen.seed_given) {
        return refuse("the flight needs --seed N");
    }
    if ((chosen.steps == 0) == (chosen.seconds == 0.0)) {
        return refuse("give --steps K or --seconds S (one of them)");
    }
    if (chosen.out == nullptr) {
        return refuse("the flight needs --out FILE.toml");
    }
    if (chosen.width < 3 || chosen.height < 3) {
        return refuse("the size is WxH, each 3 .. 16384 (1280x720)");
    }
    std::string problem;
    if (!output_creatable(chosen.out, &problem)) {
        return refuse(std::string("cannot create ") + chosen.out + ": " + problem);
    }
    DeepLocation from = deep_autopilot_home();
    if (chosen.from != nullptr && !read_location_file(chosen.from, &from, &problem)) {
        return refuse(std::string("cannot read the location file ") + chosen.from + ": " + problem);
    }
    Flight flight{DeepAutopilot(), &chosen, Clock::now(), chosen.seconds > 0.0, isatty(2) != 0, {}};
    if (!deep_autopilot_start(from, chosen.seed, &flight.autopilot, &problem)) {
        return refuse(problem);
    }
    DeepLocation at = deep_autopilot_location(flight.autopilot);
    while (flight.timed ? seconds_since(flight) < chosen.seconds
                        : flight.autopilot.steps < chosen.steps) {
        const bool reads = deep_autopilot_wants_picture(flight.autopilot);
        if (reads && !render_here(&flight, &problem)) {
            if (!problem.empty()) {
                return refuse(problem);
            }
            break; // the time ran out
        }
        at = deep_autopilot_step(&flight.autopilot, reads ? flight.counts.data() : nullptr,
                                 chosen.width, chosen.height);
        if (reads || flight.autopilot.steps % 100 == 0) {
            show_progress(flight, at);
        }
    }
    if (flight.terminal) {
        std::fprintf(stderr, "\n");
    }
    if (!write_location_file(chosen.out, at, &problem)) {
        return refuse(std::string("cannot write ") + chosen.out + ": " + problem);
    }
    return 0;
}
