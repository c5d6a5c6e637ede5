// Four lanes, built for AVX2 in this file only and run only where the
// processor has it.
#include "deep/pixel_lanes.h"

#include <immintrin.h>

namespace {

constexpr int lanes = 4;
typedef double vd __attribute__((vector_size(32)));
typedef long long vi __attribute__((vector_size(32)));

#if defined(__AVX2__)
#define DEEP_LANES_OWN_BITS 1
inline unsigned lane_bits(vi mask) {
    return static_cast<unsigned>(_mm256_movemask_pd((__m256d)mask));
}
#endif

#include "deep/pixel_lanes.inc"

} // namespace

void deep_lanes_avx2(const DeepLaneInputs *in, const DeepLanePixels *pixels) {
    run_lanes(*in, *pixels);
}
