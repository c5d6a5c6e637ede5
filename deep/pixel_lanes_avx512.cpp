// Eight lanes, built for AVX-512 in this file only and run only where the
// processor has it.
#include "deep/pixel_lanes.h"

#include <immintrin.h>

namespace {

constexpr int lanes = 8;
typedef double vd __attribute__((vector_size(64)));
typedef long long vi __attribute__((vector_size(64)));

#if defined(__AVX512F__)
#define DEEP_LANES_OWN_BITS 1
inline unsigned lane_bits(vi mask) {
    return _mm512_test_epi64_mask((__m512i)mask, (__m512i)mask);
}
#endif

#include "deep/pixel_lanes.inc"

} // namespace

void deep_lanes_avx512(const DeepLaneInputs *in, const DeepLanePixels *pixels) {
    run_lanes(*in, *pixels);
}
