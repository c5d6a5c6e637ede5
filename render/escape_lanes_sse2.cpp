// The SSE2 path: 2 doubles per vector, the baseline of every x86 build,
// 32-bit ones included (SSE2 instructions only, nothing x86-64 specific).
#include "render/escape_lanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

typedef double vd __attribute__((vector_size(16), __may_alias__));
typedef __typeof__(vd{} < vd{}) vm __attribute__((__may_alias__));
constexpr int lanes = 2;
// Measured best: 6 with the 16 registers of x86-64, 3 with the 8 of 32-bit
// x86, 8 in WebAssembly (where these intrinsics are WebAssembly SIMD; under
// node 8 ran about a tenth faster than 4, 5 or 6).
#if defined(__x86_64__)
constexpr int vectors_in_flight = 6;
#elif defined(__wasm__)
constexpr int vectors_in_flight = 8;
#else
constexpr int vectors_in_flight = 3;
#endif
typedef long long vl __attribute__((vector_size(16)));
const vm magnitude_bits = (vm)(vl{} + 0x7fffffffffffffffLL);

#if defined(__wasm__)
// Left to itself, LLVM fuses the round trip and then converts element by
// element: 8 scalar instructions in place of WebAssembly's 2. The empty asm
// keeps the two conversions apart.
inline vd round_single(vd x) {
    __m128 single = _mm_cvtpd_ps((__m128d)x);
    __asm__("" : "+r"(single));
    return (vd)_mm_cvtps_pd(single);
}
#else
inline vd round_single(vd x) {
    return (vd)_mm_cvtps_pd(_mm_cvtpd_ps((__m128d)x));
}
#endif

inline int mask_bits(vm m) {
    return _mm_movemask_pd((__m128d)m);
}

// Both 32-bit halves zero.
inline vm lanes_zero(vm x) {
    const __m128i halves = _mm_cmpeq_epi32((__m128i)x, _mm_setzero_si128());
    return (vm)_mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
}

// The low half decides for lanes below 2^31; it is copied over the high half.
inline vm lanes_above(vm x, int k) {
    const __m128i low = _mm_cmpgt_epi32((__m128i)x, _mm_set1_epi32(k));
    return (vm)_mm_shuffle_epi32(low, _MM_SHUFFLE(2, 2, 0, 0));
}

#include "render/escape_lanes.inc"

} // namespace

void escape_frame_sse2(const EscapeJob *job) {
    run_escape(job);
}

#else

#include <cstdio>
#include <cstdlib>

// Not built for this processor: escape_frame never picks this path, and a
// caller that forces it past escape_path_force is a bug to be seen at once.
void escape_frame_sse2(const EscapeJob *) {
    std::fputs("zephyrquill: the SSE2 engine is not built into this program\n", stderr);
    std::abort();
}

#endif
