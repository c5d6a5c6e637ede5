// Which loop the double pixels take: the widest lanes this processor runs
// (asked as the classic engine asks, render/escape_path.cpp), unless the
// environment or a test names another.
#include "deep/pixel_lanes.h"

#include "render/escape_lanes.h"

#include <cstdlib>
#include <cstring>

namespace {

int forced_path = -1;

int automatic_path() {
    const char *named = std::getenv("ZEPHYRQUILL_DEEP_PATH");
    if (named != nullptr) {
        for (int path = deep_lane_path_scalar; path <= deep_lane_path_avx512; ++path) {
            if (std::strcmp(named, deep_lane_path_name(path)) == 0 &&
                deep_lane_path_available(path)) {
                return path;
            }
        }
    }
    // The widest lanes this processor runs; not the generic ones, which on
    // x86 are slower than the scalar loop (they are the WebAssembly page's).
    return deep_lane_path_available(deep_lane_path_avx512) ? deep_lane_path_avx512
           : deep_lane_path_available(deep_lane_path_avx2) ? deep_lane_path_avx2
                                                           : deep_lane_path_scalar;
}

} // namespace

int deep_lane_path_available(int path) {
    switch (path) {
    case deep_lane_path_scalar:
    case deep_lane_path_generic:
        return 1;
    case deep_lane_path_avx2:
#if defined(ZQ_DEEP_AVX2_PATH)
        return escape_path_available(escape_path_avx2);
#else
        return 0;
#endif
    case deep_lane_path_avx512:
#if defined(ZQ_DEEP_AVX512_PATH)
        return escape_path_available(escape_path_avx512);
#else
        return 0;
#endif
    default:
        return 0;
    }
}

int deep_lane_path_current() {
    if (forced_path >= 0) {
        return forced_path;
    }
    // Chosen by the first call, under the language's guard for a local
    // static, so bands on several threads may ask at once.
    static const int chosen = automatic_path();
    return chosen;
}

int deep_lane_path_force(int path) {
    if (path < 0) {
        forced_path = -1;
        return 1;
    }
    if (!deep_lane_path_available(path)) {
        return 0;
    }
    forced_path = path;
    return 1;
}

const char *deep_lane_path_name(int path) {
    static const char *const names[] = {"scalar", "generic", "avx2", "avx512"};
    return path >= deep_lane_path_scalar && path <= deep_lane_path_avx512 ? names[path] : nullptr;
}

void deep_lanes_run(int path, const DeepLaneInputs *in, const DeepLanePixels *pixels) {
    switch (path) {
    case deep_lane_path_avx512:
        deep_lanes_avx512(in, pixels);
        break;
    case deep_lane_path_avx2:
        deep_lanes_avx2(in, pixels);
        break;
    default:
        deep_lanes_generic(in, pixels);
        break;
    }
}
