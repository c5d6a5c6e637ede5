// The SSE2 path: 2 doubles per vector, the baseline of every x86 build,
// 32-bit ones included (SSE2 instructions only, nothing x86-64 specific).
#include "render/escape_lanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

typedef double vd __attribute__((vector_size(16)));
typedef __typeof__(vd{} < vd{}) vm;
constexpr int lanes = 2;
constexpr int vectors_in_flight = 3;
typedef long long vl __attribute__((vector_size(16)));
const vm lane_bit = (vm)vl{1, 2};
const vm magnitude_bits = (vm)(vl{} + 0x7fffffffffffffffLL);

inline vd round_single(vd x) {
    return (vd)_mm_cvtps_pd(_mm_cvtpd_ps((__m128d)x));
}

inline int mask_bits(vm m) {
    return _mm_movemask_pd((__m128d)m);
}

#include "render/escape_lanes.inc"

} // namespace

void escape_frame_sse2(const EscapeJob *job) {
    run_escape(job);
}

#else

void escape_frame_sse2(const EscapeJob *) {}

#endif
