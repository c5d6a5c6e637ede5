// The portable lanes: two doubles in the compiler's generic vectors, for
// any host (and WebAssembly's 128-bit vectors).
#include "deep/pixel_lanes.h"

namespace {

constexpr int lanes = 2;
typedef double vd __attribute__((vector_size(16)));
typedef long long vi __attribute__((vector_size(16)));

#include "deep/pixel_lanes.inc"

} // namespace

void deep_lanes_generic(const DeepLaneInputs *in, const DeepLanePixels *pixels) {
    run_lanes(*in, *pixels);
}
