// --seed N, shared by the hosts that can start from a chosen calendar time.
#include "hosts/common/seed_option.h"

#include "view/random.h"

static const char *take_seed(const char *value, void *) {
    uint32_t seed;
    if (!parse_calendar_time(value, &seed)) {
        return "the seed is a whole number 0 .. 4294967295";
    }
    fix_calendar_time(seed);
    return NULL;
}

const CommandLineOption seed_option = {
    "--seed", 0, "N", "every initialisation sees calendar time N (0 .. 4294967295)", take_seed};
