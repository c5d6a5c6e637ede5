// Which engine path renders: the fastest one this processor runs, unless a
// test or benchmark forces one.
#include "render/escape_lanes.h"

static int forced_path = -1;

int escape_path_available(int path) {
    switch (path) {
    case escape_path_generic:
        return 1;
    case escape_path_sse2:
#if defined(__SSE2__)
        return 1;
#else
        return 0;
#endif
    case escape_path_avx2:
#if defined(ZQ_AVX2_PATH) && (defined(__i386__) || defined(__x86_64__))
        // Also checks that the system saves the wide registers.
        return __builtin_cpu_supports("avx2") ? 1 : 0;
#else
        return 0;
#endif
    default:
        return 0;
    }
}

int escape_path_current() {
    if (forced_path >= 0) {
        return forced_path;
    }
    // Chosen by the first call, under the language's guard for a local
    // static, so renderers on several threads may ask at once.
    static const int best = escape_path_available(escape_path_avx2)   ? escape_path_avx2
                            : escape_path_available(escape_path_sse2) ? escape_path_sse2
                                                                      : escape_path_generic;
    return best;
}

int escape_path_force(int path) {
    if (path < 0) {
        forced_path = -1;
        return 1;
    }
    if (!escape_path_available(path)) {
        return 0;
    }
    forced_path = path;
    return 1;
}

void escape_frame(const EscapeJob *job) {
    switch (escape_path_current()) {
    case escape_path_avx2:
        escape_frame_avx2(job);
        break;
    case escape_path_sse2:
        escape_frame_sse2(job);
        break;
    default:
        escape_frame_generic(job);
        break;
    }
}
