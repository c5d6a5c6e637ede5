#include "view/random.h"

#include <ctime>

uint32_t random_state = 0;

static int calendar_time_is_fixed = 0;
static uint32_t fixed_calendar_time = 0;
static uint64_t calendar_reads = 0;
static uint32_t last_read = 0;

static uint32_t read_calendar() {
    if (calendar_time_is_fixed) {
        return fixed_calendar_time;
    }
    // time_t is an integer count of seconds on every platform we build for;
    // the seed keeps its low 32 bits.
    return static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)));
}

void random_seed(uint32_t seed) {
    random_state = seed;
}

int random_draw() {
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int>((random_state >> 16) & 32767u);
}

uint32_t calendar_time_seconds() {
    ++calendar_reads;
    last_read = read_calendar();
    return last_read;
}

uint64_t calendar_time_reads() {
    return calendar_reads;
}

uint32_t last_calendar_time_read() {
    return last_read;
}

void fix_calendar_time(uint32_t seconds) {
    calendar_time_is_fixed = 1;
    fixed_calendar_time = seconds;
}

void unfix_calendar_time() {
    calendar_time_is_fixed = 0;
}

int parse_calendar_time(const char *text, uint32_t *seconds) {
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    // Leading zeros are allowed, as in a script's numbers; the value is
    // refused as soon as it passes the range, so it never overflows.
    unsigned long long value = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > 0xFFFFFFFFull) {
            return 0;
        }
    }
    *seconds = static_cast<uint32_t>(value);
    return 1;
}
