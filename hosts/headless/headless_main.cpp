// zephyrquill-headless [--seed N] [--threads N] < SCRIPT: the real program with a scripted
// message source. The clock stands still, so timer messages come only from
// the script's `timer` lines.
#include "hosts/headless/headless.h"

#include "hosts/common/seed_option.h"
#include "hosts/common/threads_option.h"

#include "zq_version.h"

int main(int argc, char **argv) {
    const CommandLineOption options[] = {seed_option, threads_option};
    CommandLine line = {};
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
    return start_win_main(NULL);
}
