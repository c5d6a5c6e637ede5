// The per-pixel loop of deep/perturbation.h for doubles, run on several
// pixels at once, one in each lane of a vector: every lane follows its own
// pixel (its own reference index, its own approximation runs, rebasing on
// its own), and a lane whose pixel ends takes the next pixel of the row.
// Each lane does the scalar loop's operations in the scalar loop's order,
// so the counts and the escape points are the scalar loop's, bit for bit.
// The same source is compiled once per vector width (pixel_lanes_*.cpp);
// this header is plain data, so those files instantiate nothing shared.
#pragma once

#include <cstdint>

// The orbit and the approximation tables as the lanes read them: the tables
// of all levels one after the other, a field to an array (level j's runs at
// first[j] .. first[j] + size[j] - 1).
struct DeepLaneInputs {
    const double *zr; // the orbit Z_0 .. Z_last
    const double *zi;
    const double *excess; // |Z_n|^2 - 4
    uint32_t last;
    uint32_t limit;
    uint32_t interior_from; // the first count from which the interior ball runs; UINT32_MAX: never
    int levels;             // the tables' levels (0: no tables)
    const uint32_t *level_first;
    const uint32_t *level_size;
    const double *ar, *ai, *br, *bi, *r2, *a_abs, *b_abs;
};

// A row's pixels: their deltas of c and |dc|; out, each one's count (0: did
// not escape) and, for those that escaped, z where it did.
struct DeepLanePixels {
    int count;
    const double *dcr;
    const double *dci;
    const double *dc_abs;
    uint32_t *counts;
    double *escape_re;
    double *escape_im;
};

void deep_lanes_generic(const DeepLaneInputs *in, const DeepLanePixels *pixels);
void deep_lanes_avx2(const DeepLaneInputs *in, const DeepLanePixels *pixels);
void deep_lanes_avx512(const DeepLaneInputs *in, const DeepLanePixels *pixels);

enum DeepLanePath {
    deep_lane_path_scalar = 0,  // one pixel at a time (perturbation.h)
    deep_lane_path_generic = 1, // 2 lanes of the compiler's generic vectors, any host
    deep_lane_path_avx2 = 2,    // 4 lanes, chosen at run time
    deep_lane_path_avx512 = 3,  // 8 lanes, chosen at run time
};

// 1 when the path is built in and this processor runs it.
int deep_lane_path_available(int path);
// The path the double pixels take: ZEPHYRQUILL_DEEP_PATH (scalar, generic,
// avx2, avx512) when it names an available one, else the scalar loop
// (deep/pixel_lanes_path.cpp says why), unless a test has forced one.
int deep_lane_path_current();
// Forces a path (tests); -1 goes back to the automatic choice. 0, changing
// nothing, when the path is not available.
int deep_lane_path_force(int path);
// "scalar", "generic", "avx2", "avx512", or null.
const char *deep_lane_path_name(int path);
// Runs the pixels on the path (not the scalar one).
void deep_lanes_run(int path, const DeepLaneInputs *in, const DeepLanePixels *pixels);
