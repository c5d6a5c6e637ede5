// The portable path: the same engine on the compiler's generic vectors, for
// hosts without SSE2 (it runs anywhere, and is tested on x86 as well).
#include "render/escape_lanes.h"

namespace {

typedef double vd __attribute__((vector_size(16), __may_alias__));
typedef float vf __attribute__((vector_size(8)));
typedef __typeof__(vd{} < vd{}) vm __attribute__((__may_alias__));
constexpr int lanes = 2;
constexpr int vectors_in_flight = 3;
typedef long long vl __attribute__((vector_size(16)));
const vm magnitude_bits = (vm)(vl{} + 0x7fffffffffffffffLL);

// Element by element conversions written into a vector are dropped by the
// block vectoriser of GCC 12 (x[l] = float(y[l]) comes out as x = y); the
// whole-vector conversion is converted correctly.
inline vd round_single(vd x) {
    return __builtin_convertvector(__builtin_convertvector(x, vf), vd);
}

inline int mask_bits(vm m) {
    int bits = 0;
    for (int l = 0; l < lanes; ++l) {
        bits |= (m[l] != 0 ? 1 : 0) << l;
    }
    return bits;
}

inline vm lanes_zero(vm x) {
    return x == 0;
}

inline vm lanes_above(vm x, int k) {
    return x > k;
}

#include "render/escape_lanes.inc"

} // namespace

void escape_frame_generic(const EscapeJob *job) {
    run_escape(job);
}
