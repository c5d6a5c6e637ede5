// zephyrquill-headless [--seed N] < SCRIPT: the real program with a scripted
// message source. The clock stands still, so timer messages come only from
// the script's `timer` lines.
#include "hosts/headless/headless.h"

#include "view/random.h"

#include "zq_version.h"

#include <cstdio>
#include <cstring>

static const char usage[] = "usage: zephyrquill-headless [--seed N] < SCRIPT\n"
                            "       zephyrquill-headless --version | --help\n";

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zephyrquill-headless %s\n", ZQ_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%sRuns Zephyrquill on the script read from standard input; "
                    "see zephyrquill-headless(1).\n",
                    usage);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--seed") == 0) {
        uint32_t seed;
        if (!parse_calendar_time(argv[2], &seed)) {
            std::fprintf(stderr, "zephyrquill-headless: --seed takes a number 0 .. 4294967295\n");
            return 2;
        }
        // Every view_init sees this calendar time.
        fix_calendar_time(seed);
    } else if (argc != 1) {
        std::fputs(usage, stderr);
        return 2;
    }
    return start_win_main(NULL);
}
