// --threads N, shared by the hosts that render large pictures, and their pool.
#include "hosts/common/threads_option.h"

static int requested_threads = 0; // 0: not given

static const char *take_threads(const char *value, void *) {
    int threads = 0;
    for (const char *c = value; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || threads > band_pool_thread_limit) {
            threads = -1;
            break;
        }
        threads = threads * 10 + (*c - '0');
    }
    if (*value == '\0' || threads < 1 || threads > band_pool_thread_limit) {
        return "the thread count is a whole number 1 .. 256";
    }
    requested_threads = threads;
    return nullptr;
}

const CommandLineOption threads_option = {
    "--threads", 0, "N", "large pictures on N threads (1 .. 256; default: every usable processor)",
    take_threads};

int large_picture_threads() {
    return requested_threads > 0 ? requested_threads : usable_processor_count();
}

BandPool *large_picture_pool() {
    static BandPool *pool = band_pool_start(large_picture_threads());
    return pool;
}
