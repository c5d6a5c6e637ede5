// zephyrquill-deep with no command: the window's options and its file.
#include "hosts/common/threads_option.h"
#include "hosts/deep-cli/deep_commands.h"
#include "hosts/deep-cli/flight_options.h"
#include "hosts/deep-cli/picture_size.h"
#include "hosts/deep-desktop/deep_window.h"

#include "zq_version.h"

#include <cstring>
#include <vector>

namespace {

DeepWindowOptions &options_of(void *context) {
    return *static_cast<DeepWindowOptions *>(context);
}

const char *take_poster(const char *value, void *context) {
    DeepWindowOptions &chosen = options_of(context);
    return deep_picture_size_parse(value, &chosen.poster_width, &chosen.poster_height)
               ? nullptr
               : "the size is WxH, each 1 .. 16384 (3840x2160)";
}

const char *take_supersample(const char *value, void *context) {
    return deep_supersample_parse(value, &options_of(context).supersample)
               ? nullptr
               : "the supersampling is a whole number 1 .. 4";
}

} // namespace

int window_command(int argc, char **argv) {
    DeepWindowOptions chosen;
    // The file, if any, comes last: every option has a value.
    std::vector<char *> words(argv, argv + argc);
    if (argc >= 2 && argv[argc - 1][0] != '-') {
        int value_next = 0;
        for (int i = 1; i < argc - 1; ++i) {
            value_next =
                value_next == 0 && argv[i][0] == '-' && std::strchr(argv[i], '=') == nullptr;
        }
        if (value_next == 0) {
            chosen.path = argv[argc - 1];
            words.pop_back();
        }
    }
    const CommandLineOption options[] = {
        {"--seed", 0, "N",
         "the autopilot's seed (0 .. 4294967295); given, it flies from the start, as fly --seed N",
         take_flight_seed<DeepWindowOptions>},
        {"--steps", 0, "K", "with --seed: the autopilot stops after K steps (1 .. 1000000000)",
         take_flight_steps<DeepWindowOptions>},
        {"--poster", 0, "WxH", "the poster key's size (each 1 .. 16384; default twice the window)",
         take_poster},
        {"--supersample", 0, "K", "the poster's supersampling (1 .. 4; default 2)",
         take_supersample},
        threads_option,
    };
    const ProgramUsage usage = {"zephyrquill-deep", ZQ_VERSION, "[OPTION]... [FILE]",
                                "Opens the deep explorer's window, at the whole set or at FILE's "
                                "location; see zephyrquill-deep(1)."};
    const int answered =
        answer_command_line(usage, options, &chosen, static_cast<int>(words.size()), words.data());
    if (answered >= 0) {
        return answered;
    }
    if (chosen.steps != 0 && !chosen.seed_given) {
        std::fprintf(stderr, "zephyrquill-deep: --steps goes with --seed N\n");
        return 2;
    }
    return run_deep_window(chosen);
}
