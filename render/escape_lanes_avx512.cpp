// The AVX-512 path: 8 doubles per vector, and the lanes' bookkeeping done a
// whole vector at a time. A first pass over the pixels decides those whose
// first test stops them and packs the others into a queue (compress); lanes
// are refilled from the queue by masked expand loads, the checks between
// runs of passes work on mask registers, and the colors come in a pass of
// their own once every count is in. Each lane runs the literal kernel's
// arithmetic operation by operation, as on the other paths; where it gives
// the same value, a rounding to single is done by splitting rather than by
// the two conversions (split_single).
//
// This file alone is built with the AVX-512 flags and is only entered after
// the processor and the system have been asked (escape_path.cpp), so it
// includes nothing with inline code that another file could end up sharing.
// Its parts are escape_lanes_avx512_*.inc, each included here once, so the
// engine stays one translation unit: the compiler inlines across the parts
// as it would within one file.
#include "render/escape_lanes.h"

#if defined(__AVX512F__) && defined(__AVX512DQ__) && defined(__AVX512BW__) && defined(__AVX512VL__)
#include <immintrin.h>

namespace {

constexpr int lanes = 8;
// Measured best on a processor with full-width AVX-512 (4, 5 and 6 tried):
// one pass is a chain of about 20 cycles, 5 at the add pipes' throughput
// per vector, so more than 4 vectors keep the pipes busy; the orbits stay
// in registers, the parameters are read from memory.
constexpr int vectors_in_flight = 6;
// As on the other paths: even, so that the cycle checks compare states an
// even number of passes apart, and 18 for a Julia parameter on the real axis.
constexpr int check_interval = 16;
constexpr int check_interval_real_axis = 18;
// Pixels waiting for a lane: start values and storage index.
constexpr int queue_capacity = 512; // at least lanes x vectors_in_flight + lanes

struct Lanes {
    __m512d zr[vectors_in_flight];
    __m512d zi[vectors_in_flight];
    __m512d sum[vectors_in_flight]; // squares of the previous pass
    __m512d cr[vectors_in_flight];
    __m512d ci[vectors_in_flight];
    __m512d recent_zr[vectors_in_flight]; // two passes before a check
    __m512d recent_zi[vectors_in_flight];
    __m512d last_zr[vectors_in_flight]; // one pass before a check
    __m512d last_zi[vectors_in_flight];
    __m512d previous_zr[vectors_in_flight]; // at the previous check
    __m512d previous_zi[vectors_in_flight];
    __m512d saved_zr[vectors_in_flight]; // Brent's saved state
    __m512d saved_zi[vectors_in_flight];
    __m256i n[vectors_in_flight];      // passes that passed their test
    __m256i checks[vectors_in_flight]; // checks since the lane's start
    __m256i pixel[vectors_in_flight];  // storage index of the lane's pixel
    __mmask8 active[vectors_in_flight];
    __mmask8 live[vectors_in_flight];
};

// The first pass stores whole vectors, packed, at the tail: room for one
// more beyond the capacity.
struct Queue {
    alignas(64) double a[queue_capacity + lanes]; // c for the Mandelbrot kinds, z for Julia
    alignas(64) double b[queue_capacity + lanes];
    alignas(64) int pixel[queue_capacity + lanes];
    int head;
    int tail;
};

// The parts in the order each needs the one before (and the compiler has
// always seen them):
// the roundings and the run of passes,
#include "render/escape_lanes_avx512_passes.inc"
// the frame, its sweeps and the queue,
#include "render/escape_lanes_avx512_frame.inc"
// the lanes refilled and checked,
#include "render/escape_lanes_avx512_lanes.inc"
// the counts handed in and colored.
#include "render/escape_lanes_avx512_counts.inc"

// One sweep of the frame's pixels through the lanes, rounding by splitting
// or by conversions, every count handed in to the log.
template <int split>
void run_sweep(Frame &f, Lanes &s, Queue &q, Log &log, int circle, int decaying_zi) {
    const EscapeJob *job = f.job;
    q.head = q.tail = 0;
    int live_vectors = 0;
    for (int v = 0; v < vectors_in_flight; ++v) {
        s.zr[v] = s.zi[v] = s.sum[v] = s.cr[v] = s.ci[v] = _mm512_setzero_pd();
        s.recent_zr[v] = s.recent_zi[v] = s.last_zr[v] = s.last_zi[v] = _mm512_setzero_pd();
        s.previous_zr[v] = s.previous_zi[v] = s.saved_zr[v] = s.saved_zi[v] = _mm512_setzero_pd();
        s.n[v] = s.checks[v] = s.pixel[v] = _mm256_setzero_si256();
        s.active[v] = s.live[v] = 0;
        fill_queue(f, q, lanes);
        refill(s, v, 0xff, f, q);
        live_vectors += s.live[v] != 0;
    }
    while (live_vectors > 0) {
        if (decaying_zi) {
            run_chunk<1, check_interval_real_axis, 1, 0>(s);
        } else if (circle) {
            run_chunk<1, check_interval, 0, split>(s);
        } else {
            run_chunk<0, check_interval, 0, split>(s);
        }
        // Room for every lane, so that each vector is checked and refilled
        // in one go.
        fill_queue(f, q, lanes * vectors_in_flight);
        live_vectors = 0;
        for (int v = 0; v < vectors_in_flight; ++v) {
            __mmask8 escaped;
            const __mmask8 decided = decided_lanes(s, v, circle, decaying_zi, &escaped);
            if (decided != 0) {
                log_counts(s, v, decided, escaped, f.julia, log);
                refill(s, v, decided, f, q);
            }
            live_vectors += s.live[v] != 0;
        }
        if (log.size > log_capacity - lanes * vectors_in_flight) {
            flush_log(log, job->counts);
        }
    }
}

void run_escape(const EscapeJob *job) {
    Frame f;
    f.job = job;
    f.kind = job->kind;
    f.julia = job->kind == escape_julia;
    f.total = job->width * job->height;
    if (f.total <= 0) {
        return;
    }
    const int circle = f.kind != escape_mandel_real_part;
    // Mandelbrot pixels with ci = 0 keep zi = 0 exactly, so only a Julia
    // parameter on the real axis needs the rule for decaying zi, and only
    // there does it hold (escape_lanes.inc).
    const int decaying_zi = f.julia && job->ci == 0.0f;
    choose_rounding(f);

    Queue q;
    Log log;
    log.size = 0;
    Lanes s;
    start_sweep(f, 0);
    if (f.split) {
        run_sweep<1>(f, s, q, log, circle, decaying_zi);
        start_sweep(f, 1);
    }
    run_sweep<0>(f, s, q, log, circle, decaying_zi);
    flush_log(log, job->counts);
    if (job->rgb != nullptr) {
        color_pixels(job, f.total, f.julia);
    }
}

} // namespace

void escape_frame_avx512(const EscapeJob *job) {
    run_escape(job);
}

#else

#include <cstdio>
#include <cstdlib>

// Not built for this processor: escape_frame never picks this path, and a
// caller that forces it past escape_path_force is a bug to be seen at once.
void escape_frame_avx512(const EscapeJob *) {
    std::fputs("zephyrquill: the AVX-512 engine is not built into this program\n", stderr);
    std::abort();
}

#endif
