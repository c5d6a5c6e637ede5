// Building the tables: single steps from the orbit, then merging pairs.
#include "deep/bla_table.h"

#include "deep/deep_number.h"

#include <algorithm>
#include <new>

namespace {

template <class T> T magnitude(T re, T im) {
    return deep_sqrt(re * re + im * im);
}

template <class T> T clamp_radius(T r) {
    return deep_finite(r) && deep_positive(r) ? r : deep_from_double<T>(0.0);
}

// The step from index m with Z = Z_m: A = 2 Z, B = 1. Valid while
// |dz|^2 <= eps |2 Z dz|, i.e. |dz| <= 2 eps |Z|, and, so that no step of a
// run can escape unseen, while |Z| + |dz| stays within 2 with a margin of
// half the room left for the rounding of what the run skips.
template <class T> struct Run { T ar, ai, br, bi, r; };

template <class T> Run<T> single_step(double zr, double zi) {
    const double z = std::sqrt(zr * zr + zi * zi);
    const double room = 0.5 * (2.0 - z);
    const double r = std::min(2.0 * bla_epsilon * z, room);
    return {deep_from_double<T>(2.0 * zr), deep_from_double<T>(2.0 * zi), deep_from_double<T>(1.0),
            deep_from_double<T>(0.0), clamp_radius(deep_from_double<T>(r))};
}

// x then y: A = Ay Ax, B = Ay Bx + By, and the radius that keeps the delta
// after x inside y's radius.
template <class T> Run<T> merge(const Run<T> &x, const Run<T> &y, T dc_max) {
    Run<T> m;
    m.ar = y.ar * x.ar - y.ai * x.ai;
    m.ai = y.ar * x.ai + y.ai * x.ar;
    m.br = y.ar * x.br - y.ai * x.bi + y.br;
    m.bi = y.ar * x.bi + y.ai * x.br + y.bi;
    const T ax = magnitude(x.ar, x.ai);
    const T bx = magnitude(x.br, x.bi);
    const T room = y.r - bx * dc_max;
    T r =
        deep_positive(room) && deep_positive(ax) ? deep_divide(room, ax) : deep_from_double<T>(0.0);
    if (deep_less(x.r, r)) {
        r = x.r;
    }
    m.r = clamp_radius(r);
    if (!deep_finite(m.ar) || !deep_finite(m.ai) || !deep_finite(m.br) || !deep_finite(m.bi)) {
        m.r = deep_from_double<T>(0.0);
    }
    return m;
}

} // namespace

template <class T> bool bla_table_build(const ReferenceOrbit &orbit, T dc_max, BlaTable<T> *table) {
    table->levels.clear();
    const uint32_t length = orbit.length();
    // Steps from index 1 to length - 2 (each lands on an index the orbit has).
    if (length < 4) {
        return true;
    }
    try {
        std::vector<Run<T>> runs;
        runs.reserve(length - 2);
        for (uint32_t m = 1; m + 1 < length; ++m) {
            runs.push_back(single_step<T>(orbit.re[m], orbit.im[m]));
        }
        table->levels.emplace_back(); // level 0 is not kept
        while (runs.size() >= 2) {
            std::vector<Run<T>> merged;
            merged.reserve(runs.size() / 2);
            for (size_t i = 0; i + 1 < runs.size(); i += 2) {
                merged.push_back(merge(runs[i], runs[i + 1], dc_max));
            }
            std::vector<BlaStep<T>> level;
            level.reserve(merged.size());
            for (const Run<T> &run : merged) {
                level.push_back({run.ar, run.ai, run.br, run.bi, run.r * run.r,
                                 magnitude(run.ar, run.ai), magnitude(run.br, run.bi)});
            }
            table->levels.push_back(std::move(level));
            runs.swap(merged);
        }
    } catch (const std::bad_alloc &) {
        table->levels.clear();
        return false;
    }
    return true;
}

template <class T> size_t bla_table_bytes(const BlaTable<T> &table) {
    size_t bytes = 0;
    for (const auto &level : table.levels) {
        bytes += level.size() * sizeof(BlaStep<T>);
    }
    return bytes;
}

template bool bla_table_build<double>(const ReferenceOrbit &, double, BlaTable<double> *);
template bool bla_table_build<FloatExp>(const ReferenceOrbit &, FloatExp, BlaTable<FloatExp> *);
template size_t bla_table_bytes<double>(const BlaTable<double> &);
template size_t bla_table_bytes<FloatExp>(const BlaTable<FloatExp> &);
