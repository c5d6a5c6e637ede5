// zephyrquill-headless [--seed N] [--threads N] [--replay FILE] < SCRIPT: the
// real program with a scripted message source. The clock stands still, so
// timer messages come only from the script's `timer` lines.
#include "hosts/headless/headless.h"

#include "hosts/common/seed_option.h"
#include "hosts/common/threads_option.h"

#include "zq_version.h"

struct HeadlessOptions {
    const char *replay;
};

static const char *take_replay(const char *value, void *context) {
    static_cast<HeadlessOptions *>(context)->replay = value;
    return NULL;
}

int main(int argc, char **argv) {
    HeadlessOptions chosen = {};
    const CommandLineOption options[] = {
        seed_option,
        threads_option,
        {"--replay", 0, "FILE", "run the recording FILE (zephyrquill --record) before the script",
         take_replay},
    };
    CommandLine line = {};
    line.context = &chosen;
    line.program = "zephyrquill-headless";
    line.version = ZQ_VERSION;
    line.synopsis = "[OPTION]... < SCRIPT";
    line.description = "Runs Zephyrquill on the script read from standard input; see "
                       "zephyrquill-headless(1).";
    line.options = options;
    line.option_count = sizeof options / sizeof options[0];
    const int answered = answer_command_line(line, argc, argv);
    if (answered >= 0) {
        return answered;
    }
    std::string problem;
    if (chosen.replay != NULL && !replay_recording(chosen.replay, &problem)) {
        std::fprintf(stderr, "zephyrquill-headless: cannot read the recording %s: %s\n",
                     chosen.replay, problem.c_str());
        return 2;
    }
    run_script_prologue();
    return start_win_main(NULL);
}
