// The AVX2 path: 4 doubles per vector. This file alone is built with -mavx2
// and is only entered after the processor has been asked, so it includes
// nothing with inline code that another file could end up sharing.
#include "render/escape_lanes.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

typedef double vd __attribute__((vector_size(32), __may_alias__));
typedef __typeof__(vd{} < vd{}) vm __attribute__((__may_alias__));
constexpr int lanes = 4;
constexpr int vectors_in_flight = 5;
typedef long long vl __attribute__((vector_size(32)));
const vm magnitude_bits = (vm)(vl{} + 0x7fffffffffffffffLL);

// The packed conversions round each element once, to nearest, exactly as a
// scalar conversion to float does.
inline vd round_single(vd x) {
    return (vd)_mm256_cvtps_pd(_mm256_cvtpd_ps((__m256d)x));
}

inline int mask_bits(vm m) {
    return _mm256_movemask_pd((__m256d)m);
}

inline vm lanes_zero(vm x) {
    return (vm)_mm256_cmpeq_epi64((__m256i)x, _mm256_setzero_si256());
}

inline vm lanes_above(vm x, int k) {
    return (vm)_mm256_cmpgt_epi64((__m256i)x, _mm256_set1_epi64x(k));
}

#include "render/escape_lanes.inc"

} // namespace

void escape_frame_avx2(const EscapeJob *job) {
    run_escape(job);
}

#else

#include <cstdio>
#include <cstdlib>

// Not built for this processor: escape_frame never picks this path, and a
// caller that forces it past escape_path_force is a bug to be seen at once.
void escape_frame_avx2(const EscapeJob *) {
    std::fputs("zephyrquill: the AVX2 engine is not built into this program\n", stderr);
    std::abort();
}

#endif
