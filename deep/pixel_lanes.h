// The per-pixel loop of deep/perturbation.h for doubles, run on neighbouring
// pixels at once, one in each lane of a vector. Neighbours mostly take the
// same steps against the reference (the same index, the same approximation
// runs) for most of their way, so the lanes go in step: the orbit and the
// tables are read once for all, and only the deltas are the lanes' own.
// Lanes whose next run is shorter than the others' go on in shorter steps
// while the others wait at the end of theirs, which the shorter steps always
// reach unless they rebase or end; a lane that rebases on its own is handed
// to the scalar loop where it stands, and the last lane too. Each lane does
// the scalar loop's operations in its order, so counts and escape points are
// the scalar loop's, bit for bit. The same source is compiled once per
// vector width (pixel_lanes_*.cpp); this header is plain data, so those
// files instantiate nothing shared.
#pragma once

#include <cstdint>

// One approximation run as the lanes read it: all it holds in one cache
// line, so that testing its radius brings its coefficients along.
struct alignas(64) DeepLaneRun {
    double ar, ai, br, bi, r2, a_abs, b_abs;
    double unused;
};

// The orbit and the approximation tables as the lanes read them: Z_n as
// pairs (re, im), and the runs of all levels one after the other (level j's
// at first[j] .. first[j] + size[j] - 1).
struct DeepLaneInputs {
    const double *z;      // Z_0 .. Z_last, re and im of each side by side
    const double *excess; // |Z_n|^2 - 4
    uint32_t last;
    uint32_t limit;
    uint32_t interior_from; // the first count from which the interior ball runs; UINT32_MAX: never
    int levels;             // the tables' levels (0: no tables)
    const uint32_t *level_first;
    const uint32_t *level_size;
    const DeepLaneRun *runs;
    double screen_scale; // DeepPixelInputs' screen_scale
};

// A pixel a lane hands back: its result (finished), or where its loop
// stands, for the scalar loop to go on from (the interior ball's state with
// InteriorBall's names).
struct DeepLaneExit {
    int pixel;
    int finished;
    uint32_t count;  // finished: 0 when it did not escape
    double zr, zi;   // finished and escaped: z where it did
    int doubtful;    // finished: the screen doubts the count
    double dzr, dzi; // else: the loop's state at the top of a pass
    uint32_t m, k;
    int ball_active;
    double w0r, w0i, w0_error, rho, best, z_abs, r;
    double screen, z2_before; // the screen's sum and the z2 it grows by
};

// A row's pixels: their deltas of c and |dc|; each pixel is handed back
// once, through `exit`.
struct DeepLanePixels {
    int count;
    const double *dcr;
    const double *dci;
    const double *dc_abs;
    const double *screen_step; // DeepPixelInputs' screen_step, or null: no screen
    void (*exit)(void *context, const DeepLaneExit *pixel);
    void *context;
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
// avx2, avx512) when it names an available one, else the widest of AVX-512
// and AVX2 the processor runs, else the scalar loop, unless a test has
// forced one.
int deep_lane_path_current();
// Forces a path (tests); -1 goes back to the automatic choice. 0, changing
// nothing, when the path is not available.
int deep_lane_path_force(int path);
// "scalar", "generic", "avx2", "avx512", or null.
const char *deep_lane_path_name(int path);
// Runs the pixels on the path (not the scalar one).
void deep_lanes_run(int path, const DeepLaneInputs *in, const DeepLanePixels *pixels);
