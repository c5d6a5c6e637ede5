// zephyrquill-headless [--seed N] [--threads N] < SCRIPT: the real program with a scripted
// message source. The clock stands still, so timer messages come only from
// the script's `timer` lines.
#include "hosts/headless/headless.h"

#include "bands/band_pool.h"
#include "view/random.h"

#include "zq_version.h"

#include <cstdio>
#include <cstring>

static const char usage[] = "usage: zephyrquill-headless [--seed N] [--threads N] < SCRIPT\n"
                            "       zephyrquill-headless --version | --help\n";

// A whole number 1 .. 256, digits only.
static int parse_thread_count(const char *text, int *threads) {
    int value = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || value > band_pool_thread_limit) {
            return 0;
        }
        value = value * 10 + (*c - '0');
    }
    if (*text == '\0' || value < 1 || value > band_pool_thread_limit) {
        return 0;
    }
    *threads = value;
    return 1;
}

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
    int seen_seed = 0;
    int seen_threads = 0;
    for (int i = 1; i < argc; i += 2) {
        const int is_seed = std::strcmp(argv[i], "--seed") == 0;
        const int is_threads = std::strcmp(argv[i], "--threads") == 0;
        if (i + 1 >= argc || (!is_seed && !is_threads) || (is_seed && seen_seed) ||
            (is_threads && seen_threads)) {
            std::fputs(usage, stderr);
            return 2;
        }
        if (is_seed) {
            uint32_t seed;
            if (!parse_calendar_time(argv[i + 1], &seed)) {
                std::fprintf(stderr,
                             "zephyrquill-headless: --seed takes a number 0 .. 4294967295\n");
                return 2;
            }
            // Every view_init sees this calendar time.
            fix_calendar_time(seed);
            seen_seed = 1;
        } else {
            if (!parse_thread_count(argv[i + 1], &poster_threads)) {
                std::fprintf(stderr, "zephyrquill-headless: --threads takes a number 1 .. %d\n",
                             band_pool_thread_limit);
                return 2;
            }
            seen_threads = 1;
        }
    }
    static char command_line[] = "";
    return WinMain(module_instance(), NULL, command_line, SW_SHOWDEFAULT);
}
