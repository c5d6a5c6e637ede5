// zephyrquill-headless [--seed N] < SCRIPT: the real program with a scripted
// message source. The clock stands still, so timer messages come only from
// the script's `timer` lines.
#include "headless.h"

#include "../screenless.h"

#include "view/random.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void host_create_window(const char *, int, int, int outer_width, int outer_height) {
    screenless_width = outer_width;
    screenless_height = outer_height;
}

void host_wait_input(int, uint64_t) {
    run_script_until_message();
}

// The box is printed, caption first, then each line of the text after a
// '|', and dismissed at once.
int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::printf("MessageBoxA %s\n", caption != NULL ? caption : "");
    const char *line = text != NULL ? text : "";
    for (;;) {
        const char *end = std::strchr(line, '\n');
        if (end == NULL) {
            std::printf("|%s\n", line);
            break;
        }
        std::printf("|%.*s\n", static_cast<int>(end - line), line);
        line = end + 1;
    }
    return IDOK;
}

void WINAPI Sleep(DWORD) {}

static int parse_seed(const char *text, uint32_t *seed) {
    if (text == NULL || *text == '\0' || std::strlen(text) > 10) {
        return 0;
    }
    unsigned long long value = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(*c - '0');
    }
    if (value > 0xFFFFFFFFull) {
        return 0;
    }
    *seed = static_cast<uint32_t>(value);
    return 1;
}

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--seed") == 0) {
        uint32_t seed;
        if (!parse_seed(argv[2], &seed)) {
            std::fprintf(stderr, "zephyrquill-headless: --seed takes a number 0 .. 4294967295\n");
            return 2;
        }
        // Every view_init sees this calendar time.
        fix_calendar_time(seed);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: zephyrquill-headless [--seed N] < SCRIPT\n");
        return 2;
    }
    static char command_line[] = "";
    return WinMain(module_instance(), NULL, command_line, SW_SHOWDEFAULT);
}
