// Which engine path renders: the fastest one this processor runs, unless a
// test or benchmark forces one.
#include "render/escape_lanes.h"

#if defined(ZQ_AVX512_PATH) && (defined(__i386__) || defined(__x86_64__))
#include <cpuid.h>

// The processor has every subset the AVX-512 engine uses, and the system
// has switched on (XCR0) saving the SSE, AVX, opmask and upper ZMM state
// (bits 1, 2, 5, 6 and 7), without which the registers would be lost on a
// task switch or the instructions fault.
static int avx512_runs() {
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512dq") ||
        !__builtin_cpu_supports("avx512bw") || !__builtin_cpu_supports("avx512vl")) {
        return 0;
    }
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE)) {
        return 0;
    }
    unsigned xcr0_low = 0;
    unsigned xcr0_high = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    return (xcr0_low & 0xe6u) == 0xe6u ? 1 : 0;
}
#endif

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
    case escape_path_avx512:
#if defined(ZQ_AVX512_PATH) && (defined(__i386__) || defined(__x86_64__))
        return avx512_runs();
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
    static const int best = escape_path_available(escape_path_avx512) ? escape_path_avx512
                            : escape_path_available(escape_path_avx2) ? escape_path_avx2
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
    case escape_path_avx512:
        escape_frame_avx512(job);
        break;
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

const char *escape_path_name(int path) {
    static const char *const names[] = {"generic", "sse2", "avx2", "avx512"};
    return path >= escape_path_generic && path <= escape_path_avx512 ? names[path] : nullptr;
}
