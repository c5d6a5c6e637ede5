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

// The packed conversions round each element once, to nearest, exactly as a
// scalar conversion to float does. (Here and below, the zero-masked forms
// with every lane set are the plain instructions: GCC 12's unmasked ones
// warn about their own placeholder.)
inline __m512d round_single(__m512d x) {
    return _mm512_maskz_cvtps_pd(0xff, _mm512_maskz_cvtpd_ps(0xff, x));
}

// The same rounding without the conversions, which share the add pipes with
// the sums and cost one and a half adds each: Veltkamp's split with
// splitter = 2^29 + 1 leaves the upper 24 bits of x rounded to nearest, ties
// to even (every tie of a binade checked), one multiply and two adds. It
// equals the conversion wherever x is zero or a normal single (magnitude
// from 2^-126 to below 2^128), not for a nonzero x below 2^-126, where a
// single is subnormal or zero; the frame sends the pixels whose orbits could
// come so near an axis to the lanes that convert (choose_rounding).
inline __m512d split_single(__m512d x, __m512d splitter) {
    const __m512d scaled = _mm512_mul_pd(x, splitter);
    return _mm512_sub_pd(scaled, _mm512_sub_pd(scaled, x));
}

template <int split> inline __m512d single_of(__m512d x, __m512d splitter) {
    return split ? split_single(x, splitter) : round_single(x);
}

// n += 1 in the active lanes. Written out because GCC 12 copies the count to
// another register and back around the masked add.
inline void count_pass(__m256i &n, __mmask8 active, __m256i one) {
    __asm__("vpaddd %1, %0, %0%{%2%}" : "+v"(n) : "v"(one), "Yk"(active));
}

// `interval` passes of every vector in registers, noting the state two
// passes before the end and, with keep_last, one pass before the end.
//
// The circle rule's test looks at the squares of the previous pass (their
// sum is kept); the new imaginary part uses the old real part rounded to
// single. `two` is 2.0 hidden from the compiler, which would otherwise turn
// 2 r1 into r1 + r1: the same value, but on the add pipes, which the
// roundings and sums already fill, instead of the multiply pipes.
template <int circle, int interval, int keep_last, int split>
__attribute__((noinline)) void run_chunk(Lanes &s) {
    __m512d zr[vectors_in_flight];
    __m512d zi[vectors_in_flight];
    __m512d sum[vectors_in_flight];
    __m256i n[vectors_in_flight];
    __mmask8 active[vectors_in_flight];
    const __m512d *cr = s.cr;
    const __m512d *ci = s.ci;
#pragma GCC unroll 8
    for (int v = 0; v < vectors_in_flight; ++v) {
        zr[v] = s.zr[v];
        zi[v] = s.zi[v];
        sum[v] = s.sum[v];
        n[v] = s.n[v];
        active[v] = s.active[v];
    }
    __m512d two = _mm512_set1_pd(2.0);
    __asm__("" : "+v"(two));
    const __m512i four_bits = _mm512_castpd_si512(_mm512_set1_pd(4.0));
    const __m512d real_part_limit = _mm512_set1_pd(2.0);
    const __m256i one = _mm256_set1_epi32(1);
    __m512d splitter = _mm512_set1_pd(0x1p29 + 1.0);
    __asm__("" : "+v"(splitter));
    for (int k = 0; k < interval; ++k) {
        __asm__ volatile("" ::: "memory");
        if (k == interval - 2) {
#pragma GCC unroll 8
            for (int v = 0; v < vectors_in_flight; ++v) {
                s.recent_zr[v] = zr[v];
                s.recent_zi[v] = zi[v];
            }
        }
        if (keep_last && k == interval - 1) {
#pragma GCC unroll 8
            for (int v = 0; v < vectors_in_flight; ++v) {
                s.last_zr[v] = zr[v];
                s.last_zi[v] = zi[v];
            }
        }
#pragma GCC unroll 8
        for (int v = 0; v < vectors_in_flight; ++v) {
            if (circle) {
                active[v] =
                    _mm512_mask_cmplt_epu64_mask(active[v], _mm512_castpd_si512(sum[v]), four_bits);
                count_pass(n[v], active[v], one);
                const __m512d r1 = single_of<split>(zr[v], splitter);
                const __m512d sr = _mm512_mul_pd(zr[v], zr[v]);
                const __m512d si = _mm512_mul_pd(zi[v], zi[v]);
                sum[v] = _mm512_add_pd(sr, si);
                const __m512d new_zr = _mm512_add_pd(
                    _mm512_sub_pd(single_of<split>(sr, splitter), single_of<split>(si, splitter)),
                    cr[v]);
                const __m512d new_zi =
                    _mm512_add_pd(_mm512_mul_pd(_mm512_mul_pd(two, r1), zi[v]), ci[v]);
                zr[v] = new_zr;
                zi[v] = new_zi;
            } else {
                // The real-part rule: no lag, the unrounded old real part.
                active[v] = _mm512_mask_cmp_pd_mask(active[v], zr[v], real_part_limit, _CMP_LT_OQ);
                n[v] = _mm256_mask_add_epi32(n[v], active[v], n[v], one);
                const __m512d new_zr = _mm512_add_pd(
                    _mm512_sub_pd(single_of<split>(_mm512_mul_pd(zr[v], zr[v]), splitter),
                                  single_of<split>(_mm512_mul_pd(zi[v], zi[v]), splitter)),
                    cr[v]);
                const __m512d new_zi =
                    _mm512_add_pd(_mm512_mul_pd(_mm512_mul_pd(two, zr[v]), zi[v]), ci[v]);
                zr[v] = new_zr;
                zi[v] = new_zi;
            }
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < vectors_in_flight; ++v) {
        s.zr[v] = zr[v];
        s.zi[v] = zi[v];
        s.sum[v] = sum[v];
        s.n[v] = n[v];
        s.active[v] = active[v];
    }
}

inline __mmask8 equal_lanes(__m512d a, __m512d b) {
    return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ);
}

inline __mmask8 first_bits(__mmask8 mask, int count) {
    while (__builtin_popcount(mask) > count) {
        mask = static_cast<__mmask8>(mask & ~(0x80u >> __builtin_clz(mask << 24)));
    }
    return mask;
}

struct Frame {
    const EscapeJob *job;
    int kind;
    int julia;
    int total;
    // 1 when the lanes round by splitting, in two sweeps over the frame:
    // first the pixels that do not need the conversions, then those that do.
    int split;
    int second_sweep;
    double near_axis; // a pixel coordinate below this in magnitude needs them
    // Columns from near_axis_begin to near_axis_end hold every column whose
    // real coordinate needs them.
    int near_axis_begin;
    int near_axis_end;
    // The next pixel the first pass looks at: its storage index, column and
    // kernel row, where the sweep leaves that row, and whether the row's
    // imaginary coordinate needs the conversions.
    int next;
    int next_column;
    int next_row;
    int row_end;
    int row_near_axis;
    double row_imag; // plane coordinate of next_row
};

double plane_imag(const EscapeJob *job, int row) {
    return static_cast<float>(row * job->step_y + job->bottom);
}

double plane_real(const EscapeJob *job, int column) {
    return static_cast<float>(column * job->step_x + job->left);
}

int near_axis(const Frame &f, double coordinate) {
    return coordinate < f.near_axis && coordinate > -f.near_axis;
}

// Which pixels split rounding serves exactly, under the circle rule (whose
// lanes round only values whose point passed the test, so below 4, far from
// the singles' overflow; the real-part rule lets zi grow without bound, and
// converts). Split and converted rounding differ only on a nonzero value
// below 2^-126, the square of one below 2^-63. A new orbit point is
// d + c with d a double and c a single: either |d| < |c| / 2, or d is a
// multiple of ulp(c) / 2^30 and so is the sum, so a nonzero sum is at least
// |c| / 2^54. With |c| >= 2^-9 in both parts every point past the start is
// zero or at least 2^-63 in each part: the Mandelbrot pixels whose c has a
// part below 2^-9 (z1 = c), and the Julia pixels whose start has a part
// below 2^-63, convert; so does a whole Julia frame whose parameter has a
// part below 2^-9.
// The bound is a margin more than a need: a finer case analysis (a tiny
// square's difference vanishes in the sum with c, or the pass after it gives
// the same point both ways) finds no circle-rule pixel whose count the
// conversions change, so sending fewer pixels to them changes no value and
// scripts/mutants.sh does not try it. The argument above is kept because it
// alone covers every case, with nothing checked by machine.
void choose_rounding(Frame &f) {
    const EscapeJob *job = f.job;
    const double parameter_bound = 0x1p-9;
    f.near_axis = f.julia ? 0x1p-63 : parameter_bound;
    f.split = f.kind != escape_mandel_real_part;
    if (f.julia && (!(job->cr < -parameter_bound || job->cr > parameter_bound) ||
                    !(job->ci < -parameter_bound || job->ci > parameter_bound))) {
        f.split = 0;
    }
    f.near_axis_begin = job->width;
    f.near_axis_end = 0;
    for (int column = 0; f.split && column < job->width; ++column) {
        if (near_axis(f, plane_real(job, column))) {
            f.near_axis_begin = column < f.near_axis_begin ? column : f.near_axis_begin;
            f.near_axis_end = column + 1;
        }
    }
}

// Moves the first pass to the first pixel of the sweep from kernel row
// next_row down: whole rows in the first sweep, and in the second the rows
// near the real axis whole and of the others the columns near the imaginary
// axis. Past the last row, next is total.
void start_row(Frame &f) {
    const EscapeJob *job = f.job;
    for (;; f.next_row -= 1) {
        const int storage_row = job->top_row - f.next_row;
        if (storage_row >= job->height) {
            f.next = f.total;
            return;
        }
        f.row_imag = plane_imag(job, f.next_row);
        f.row_near_axis = f.split && near_axis(f, f.row_imag);
        f.next_column = 0;
        f.row_end = job->width;
        if (f.second_sweep && !f.row_near_axis) {
            f.next_column = f.near_axis_begin;
            f.row_end = f.near_axis_end;
        }
        if (f.next_column < f.row_end) {
            f.next = storage_row * job->width + f.next_column;
            return;
        }
    }
}

void start_sweep(Frame &f, int second_sweep) {
    f.second_sweep = second_sweep;
    f.next_row = f.job->top_row;
    start_row(f);
}

// Of the pixels that need lanes, those of this sweep.
__mmask8 lanes_of_sweep(const Frame &f, __mmask8 needs_lanes, __m512d real) {
    if (!f.split) {
        return needs_lanes;
    }
    const __m512d bound = _mm512_set1_pd(f.near_axis);
    const __mmask8 converting = static_cast<__mmask8>(
        f.row_near_axis ? 0xff : _mm512_cmp_pd_mask(_mm512_abs_pd(real), bound, _CMP_LT_OQ));
    return static_cast<__mmask8>(f.second_sweep ? needs_lanes & converting
                                                : needs_lanes & ~converting);
}

// The first pass over the rest of the sweep's current row, 8 pixels at a
// time, as far as the queue has room: pixels that the first test after the
// start stops are stored at once (the start point is then the only point
// tested; for the Mandelbrot set z1 = c exactly), the others are packed
// (compressed in registers, then stored whole) into the queue from `tail`.
// Returns the new tail.
int classify_row(Frame &f, Queue &q, int tail) {
    const EscapeJob *job = f.job;
    const __m512d offsets = _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0);
    const __m256i pixel_offsets = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512d step_x = _mm512_set1_pd(job->step_x);
    const __m512d left = _mm512_set1_pd(job->left);
    const __m512d imag = _mm512_set1_pd(f.row_imag);
    const __m128i stopped = _mm_set1_epi16(f.kind == escape_mandel_circle ? 2 : f.julia ? 8 : 1);
    int16_t *counts = job->counts;
    double *queue_a = q.a;
    double *queue_b = q.b;
    int *queue_pixel = q.pixel;
    const int row_end = f.row_end;
    int column = f.next_column;
    int next = f.next;
    while (column < row_end && tail <= queue_capacity - lanes) {
        const int count = row_end - column < lanes ? row_end - column : lanes;
        const __mmask8 in_row = static_cast<__mmask8>((1u << count) - 1);
        const __m512d real = round_single(_mm512_add_pd(
            _mm512_mul_pd(_mm512_add_pd(_mm512_set1_pd(column), offsets), step_x), left));
        // A shortcut rather than a guard: a pixel on the very edge gets the
        // same value from a lane, so `<` or `<=` here changes nothing.
        __mmask8 needs_lanes;
        if (f.kind == escape_mandel_real_part) {
            needs_lanes = _mm512_mask_cmp_pd_mask(in_row, real, _mm512_set1_pd(2.0), _CMP_LT_OQ);
        } else {
            const __m512d size =
                _mm512_add_pd(_mm512_mul_pd(real, real), _mm512_mul_pd(imag, imag));
            needs_lanes = _mm512_mask_cmp_pd_mask(in_row, size, _mm512_set1_pd(4.0), _CMP_LT_OQ);
        }
        const __mmask8 queued = lanes_of_sweep(f, needs_lanes, real);
        _mm_mask_storeu_epi16(counts + next, static_cast<__mmask8>(in_row & ~needs_lanes), stopped);
        if (queued != 0) {
            _mm512_storeu_pd(queue_a + tail, _mm512_maskz_compress_pd(queued, real));
            _mm512_storeu_pd(queue_b + tail, imag);
            const __m256i pixel = _mm256_add_epi32(_mm256_set1_epi32(next), pixel_offsets);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(queue_pixel + tail),
                                _mm256_maskz_compress_epi32(queued, pixel));
            tail += __builtin_popcount(queued);
        }
        next += count;
        column += count;
    }
    f.next = next;
    f.next_column = column;
    if (column == row_end) {
        f.next_row -= 1;
        start_row(f);
    }
    return tail;
}

// Keeps at least `wanted` pixels (up to the lanes in flight) in the queue
// while any are left.
void fill_queue(Frame &f, Queue &q, int wanted) {
    if (q.tail - q.head >= wanted || f.next >= f.total) {
        return;
    }
    const int waiting = q.tail - q.head;
    for (int i = 0; i < waiting; ++i) {
        q.a[i] = q.a[q.head + i];
        q.b[i] = q.b[q.head + i];
        q.pixel[i] = q.pixel[q.head + i];
    }
    int tail = waiting;
    while (tail <= queue_capacity - lanes && f.next < f.total) {
        tail = classify_row(f, q, tail);
    }
    q.head = 0;
    q.tail = tail;
}

// Lanes `mask` of a vector in memory set to `value`, the vector loaded,
// blended in a register and stored whole. GCC would otherwise write masked
// stores, and a later load of the whole vector (the next run of passes)
// cannot be forwarded from those: it waits for them to reach the cache.
inline void set_lanes(__m512d &field, __mmask8 mask, __m512d value) {
    __m512d old = field;
    __asm__("" : "+v"(old));
    field = _mm512_mask_mov_pd(old, mask, value);
}

inline void set_lanes(__m256i &field, __mmask8 mask, __m256i value) {
    __m256i old = field;
    __asm__("" : "+v"(old));
    field = _mm256_mask_mov_epi32(old, mask, value);
}

// Lanes `free` of vector v take the next pixels of the queue; those left
// without one rest at z = c = 0, away from NaNs and subnormals. The queue
// has been filled for every free lane of this check.
inline void refill(Lanes &s, int v, __mmask8 free, const Frame &f, Queue &q) {
    const __mmask8 start = first_bits(free, q.tail - q.head);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d a = _mm512_maskz_expandloadu_pd(start, q.a + q.head);
    const __m512d b = _mm512_maskz_expandloadu_pd(start, q.b + q.head);
    set_lanes(s.pixel[v], start, _mm256_maskz_expandloadu_epi32(start, q.pixel + q.head));
    q.head += __builtin_popcount(start);
    if (f.julia) {
        set_lanes(s.zr[v], free, a);
        set_lanes(s.zi[v], free, b);
        set_lanes(s.cr[v], free,
                  _mm512_maskz_mov_pd(start, _mm512_set1_pd(static_cast<double>(f.job->cr))));
        set_lanes(s.ci[v], free,
                  _mm512_maskz_mov_pd(start, _mm512_set1_pd(static_cast<double>(f.job->ci))));
    } else {
        set_lanes(s.zr[v], free, zero);
        set_lanes(s.zi[v], free, zero);
        set_lanes(s.cr[v], free, a);
        set_lanes(s.ci[v], free, b);
    }
    // The start is the state at n = 0 of the lane's new orbit.
    set_lanes(s.sum[v], free, zero);
    set_lanes(s.previous_zr[v], free, s.zr[v]);
    set_lanes(s.previous_zi[v], free, s.zi[v]);
    const __m512d nan = _mm512_set1_pd(__builtin_nan(""));
    set_lanes(s.saved_zr[v], free, nan);
    set_lanes(s.saved_zi[v], free, nan);
    set_lanes(s.n[v], free, _mm256_setzero_si256());
    set_lanes(s.checks[v], free, _mm256_setzero_si256());
    s.active[v] = static_cast<__mmask8>((s.active[v] & ~free) | start);
    s.live[v] = static_cast<__mmask8>((s.live[v] & ~free) | start);
}

// The lanes of vector v whose pixel is decided: escaped, past 255 passes, or
// on an orbit that has come back to an earlier state and can never escape.
// Moves Brent's saved state on and notes this check's state.
__mmask8 decided_lanes(Lanes &s, int v, int circle, int decaying_zi, __mmask8 *escaped) {
    const __m512d zr = s.zr[v];
    const __m512d zi = s.zi[v];
    const __mmask8 live = s.live[v];
    const __mmask8 active = s.active[v];
    // Past 255 passes: any limit from 240 to 255 gives the same values (the
    // value handed in is min(n, 256); n is a multiple of the interval).
    const __mmask8 finished = static_cast<__mmask8>(
        (~active | _mm256_cmpgt_epi32_mask(s.n[v], _mm256_set1_epi32(255))) & live);
    // A state equal to an earlier one repeats forever. Two passes back
    // catches periods 1 and 2 at once, the previous check the periods
    // dividing the interval, Brent's saved state every other period. One
    // condition a line (scripts/mutants.sh removes each in turn).
    const __mmask8 recent_zr_same = equal_lanes(zr, s.recent_zr[v]);
    const __mmask8 recent_zi_same = equal_lanes(zi, s.recent_zi[v]);
    const __mmask8 previous_zr_same = equal_lanes(zr, s.previous_zr[v]);
    const __mmask8 previous_zi_same = equal_lanes(zi, s.previous_zi[v]);
    const __mmask8 saved_zr_same = equal_lanes(zr, s.saved_zr[v]);
    const __mmask8 saved_zi_same = equal_lanes(zi, s.saved_zi[v]);
    __mmask8 cycled = static_cast<__mmask8>((recent_zr_same & recent_zi_same) |
                                            (previous_zr_same & previous_zi_same) |
                                            (saved_zr_same & saved_zi_same));
    if (circle) {
        // With ci = 0 (a Julia parameter on the real axis) the imaginary part
        // shrinks toward 0 for ever without repeating; once its square is
        // negligible beside the real part's in the last two passes and the
        // real part is back where it was two passes ago, it stays so (the
        // reasoning is in escape_lanes.inc).
        if (decaying_zi) {
            const __m512d limit = _mm512_set1_pd(0x1p-55);
            const __m512d recent_zr = s.recent_zr[v];
            const __m512d recent_zi = s.recent_zi[v];
            const __m512d last_zr = s.last_zr[v];
            const __m512d last_zi = s.last_zi[v];
            const __mmask8 recent_negligible = _mm512_cmp_pd_mask(
                round_single(_mm512_mul_pd(recent_zi, recent_zi)),
                _mm512_mul_pd(round_single(_mm512_mul_pd(recent_zr, recent_zr)), limit),
                _CMP_LE_OQ);
            const __mmask8 last_negligible = _mm512_cmp_pd_mask(
                round_single(_mm512_mul_pd(last_zi, last_zi)),
                _mm512_mul_pd(round_single(_mm512_mul_pd(last_zr, last_zr)), limit), _CMP_LE_OQ);
            const __mmask8 zi_no_larger =
                _mm512_cmp_pd_mask(_mm512_abs_pd(zi), _mm512_abs_pd(recent_zi), _CMP_LE_OQ);
            const __mmask8 decayed = static_cast<__mmask8>(recent_zr_same & zi_no_larger &
                                                           recent_negligible & last_negligible);
            cycled = static_cast<__mmask8>(cycled | decayed);
        }
        // The squares of the point before the repeat still await their test:
        // a cycle can pass outside the circle (escape_lanes.inc).
        const __mmask8 pending_sum_below_4 =
            _mm512_cmp_pd_mask(s.sum[v], _mm512_set1_pd(4.0), _CMP_LT_OQ);
        cycled = static_cast<__mmask8>(cycled & pending_sum_below_4);
    }
    // (Under the real-part rule every point of the cycle has been tested.)
    // A lane no longer active has escaped, and is decided already.
    cycled = static_cast<__mmask8>(cycled & live);
    // Brent's scheme: the saved state moves on whenever the number of checks
    // since the lane's start is a power of two, so every period is found
    // once the saved state is on the cycle and the distance has grown past it.
    const __m256i checks = _mm256_add_epi32(s.checks[v], _mm256_set1_epi32(1));
    s.checks[v] = checks;
    const __mmask8 save =
        _mm256_testn_epi32_mask(checks, _mm256_sub_epi32(checks, _mm256_set1_epi32(1)));
    set_lanes(s.saved_zr[v], save, zr);
    set_lanes(s.saved_zi[v], save, zi);
    s.previous_zr[v] = zr;
    s.previous_zi[v] = zi;
    *escaped = finished;
    return static_cast<__mmask8>(finished | cycled);
}

// Escape values handed in by the lanes, each packed with its pixel into 64
// bits, written to the counts a few hundred at a time: the lanes' vectors go
// to the log whole, and the log is read back long after it was written (a
// load from a vector just stored would wait for the store).
constexpr int log_capacity = 512;

struct Log {
    alignas(64) uint64_t entries[log_capacity + lanes];
    int size;
};

void flush_log(Log &log, int16_t *counts) {
    for (int i = 0; i < log.size; ++i) {
        counts[static_cast<uint32_t>(log.entries[i])] = static_cast<int16_t>(log.entries[i] >> 32);
    }
    log.size = 0;
}

// Hands in the escape values of the decided lanes of vector v: the count
// for a lane that stopped before 256 passes, 256 for the others.
inline void log_counts(const Lanes &s, int v, __mmask8 decided, __mmask8 escaped, int julia,
                       Log &log) {
    const __m256i limit = _mm256_set1_epi32(256);
    __m256i count = _mm256_mask_min_epi32(limit, escaped, s.n[v], limit);
    if (julia) {
        count = _mm256_slli_epi32(count, 3);
    }
    const __m512i packed = _mm512_maskz_compress_epi64(
        decided, _mm512_or_si512(
                     _mm512_maskz_cvtepu32_epi64(0xff, s.pixel[v]),
                     _mm512_maskz_slli_epi64(0xff, _mm512_maskz_cvtepu32_epi64(0xff, count), 32)));
    _mm512_storeu_si512(log.entries + log.size, packed);
    log.size += __builtin_popcount(decided);
}

// The colors of every pixel from the escape values, three channels each,
// from a table of 8 bytes a count: each pixel's store also writes the first
// channel of the next pixel, which that pixel's store then overwrites.
void color_pixels(const EscapeJob *job, int total, int julia) {
    uint64_t colors[257];
    for (int count = 0; count <= 256; ++count) {
        const int16_t *color = job->color_table + 3 * count;
        int16_t entry[4] = {color[0], color[1], color[2], 0};
        __builtin_memcpy(&colors[count], entry, sizeof entry);
    }
    const int shift = julia ? 3 : 0;
    const int16_t *counts = job->counts;
    int16_t *rgb = job->rgb;
    for (int p = 0; p < total - 1; ++p) {
        __builtin_memcpy(rgb + 3 * p, &colors[counts[p] >> shift], 8);
    }
    const int16_t *color = job->color_table + 3 * (counts[total - 1] >> shift);
    rgb[3 * (total - 1)] = color[0];
    rgb[3 * (total - 1) + 1] = color[1];
    rgb[3 * (total - 1) + 2] = color[2];
}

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
