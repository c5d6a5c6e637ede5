// The deep engine's interface: a location prepared once for a picture size
// (its reference orbit and approximation tables), then rendered band by
// band, on any thread, or whole on a pool. Pixel (x, y) of a W x H picture,
// top row first, is c = (re + (x + 0.5 - W/2) p, im - (y + 0.5 - H/2) p) with
// p = 4 / (zoom H); its count is the least k in 1 .. N with |z_k|^2 > 4
// (z_0 = 0, z_{k+1} = z_k^2 + c), or 0 when there is none.
#pragma once

#include "deep/deep_location.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct BandPool;

enum class DeepNumbers {
    automatic, // double while the deltas fit, the extended exponent beyond
    doubles,   // double (only where the deltas fit: tests compare the two)
    floatexp,  // the extended-exponent float throughout
};

struct DeepSettings {
    bool tables = true; // bilinear approximation
    DeepNumbers numbers = DeepNumbers::automatic;
    bool interior = true; // pixels proven inside end early (their count, 0, is the same)
    // Where the deltas are doubles, every pixel passes a cheap screen of its
    // error; one the screen doubts keeps a bound on its orbit's error, and
    // one whose bound may leave its count more than 2 off is iterated
    // directly in MPFR. With direct_fallback every pixel keeps the bound, and
    // one whose bound grows past 2^-4 is iterated directly (a count exact
    // wherever it can be told, at about twice the time).
    bool direct_fallback = false;
};

struct DeepPrepared;

// A picture's sides: 1 .. deep_side_limit; a picture supersampled K times
// (K up to deep_supersample_limit) is prepared at K times its size.
constexpr int deep_side_limit = 16384;
constexpr int deep_supersample_limit = 4;

// How a preparation may be stopped, and how large its picture may be.
struct DeepPreparation {
    // Asked every few thousand iterations of the reference orbit, with the
    // iterations done and the limit, from the preparing thread; 0 stops the
    // preparation, which then gives null with an empty problem. May be null.
    int (*keep_going)(void *context, uint32_t done, uint32_t limit) = nullptr;
    void *context = nullptr;
    int side_limit = deep_side_limit;
};

// Checks the location, computes its orbit and tables for a width x height
// picture (1 .. 16384 each). Null, with the reason in *problem, when the
// location is not valid or memory is short.
DeepPrepared *deep_prepare(const DeepLocation &location, int width, int height,
                           const DeepSettings &settings, std::string *problem);
// The same, stopped when `how` says so, sides up to how.side_limit.
DeepPrepared *deep_prepare_with(const DeepLocation &location, int width, int height,
                                const DeepSettings &settings, const DeepPreparation &how,
                                std::string *problem);
void deep_release(DeepPrepared *prepared);

// The prepared location for a picture of another size (deep/deep_resized.cpp):
// its orbit serves when it has the bits that size needs, so the coarse and the
// full pass of a view, and a poster no taller, share one; otherwise the orbit
// is computed anew (stopped as `how` says). Only the tables are made for the
// new size. Null as deep_prepare_with.
DeepPrepared *deep_prepare_resized(const DeepPrepared *reference, int width, int height,
                                   const DeepPreparation &how, std::string *problem);

// The prepared location's picture at another zoom about the same centre
// (deep/deep_zoomed.cpp): the orbit computed once serves every zoom, only
// the tables are made anew, so a zoom video's frames share one reference.
// Null, with the reason, when the zoom is not a decimal above 0 or memory is
// short.
DeepPrepared *deep_prepare_zoomed(const DeepPrepared *reference, const std::string &zoom,
                                  std::string *problem);

struct DeepPreparedInfo {
    int precision_bits;
    uint32_t orbit_length;
    bool floatexp;      // which number type the pixels use
    size_t table_bytes; // the approximation tables
    size_t orbit_bytes;
};
DeepPreparedInfo deep_prepared_info(const DeepPrepared *prepared);

// One band of a picture, in the style of the classic engine's RenderJob:
// rows first_row .. first_row + row_count - 1 (row 0 at the top) of the
// width x height picture the location was prepared for.
struct DeepJob {
    const DeepPrepared *prepared;
    int width;
    int height;
    int first_row;
    int row_count;
    uint32_t *counts; // row_count x width, the band's first row first
    float *smooth;    // row_count x width smooth values, or null
};

// Renders the job's band; reads nothing but the job and its prepared
// location, so bands may run on several threads at once.
void deep_render_job(const DeepJob *job);

// Told the rows done so far (any order, from any thread, one call at a
// time); returns 0 to cancel the render.
typedef int (*DeepProgress)(void *context, int rows_done, int rows_total);

// The whole picture on the pool's threads (null: the calling thread only).
// Returns 1 when complete, 0 when cancelled. The values are the same for
// every thread count.
int deep_render(const DeepPrepared *prepared, BandPool *pool, uint32_t *counts, float *smooth,
                DeepProgress progress, void *context);
