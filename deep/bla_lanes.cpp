// Copying the double tables into the lanes' layout.
#include "deep/bla_lanes.h"

#include <new>

bool bla_lanes_build(const ReferenceOrbit &orbit, const BlaTable<double> *given, BlaLanes *out) {
    BlaLanes &lanes = *out;
    const BlaTable<double> none;
    const BlaTable<double> &table = given != nullptr ? *given : none;
    try {
        lanes = BlaLanes{};
        lanes.z.reserve(orbit.re.size() * 2);
        for (size_t n = 0; n < orbit.re.size(); ++n) {
            lanes.z.push_back(orbit.re[n]);
            lanes.z.push_back(orbit.im[n]);
        }
        lanes.excess.reserve(orbit.excess.size());
        for (const FloatExp &excess : orbit.excess) {
            lanes.excess.push_back(floatexp_to_double(excess));
        }
        size_t total = 0;
        for (const auto &level : table.levels) {
            lanes.first.push_back(static_cast<uint32_t>(total));
            lanes.size.push_back(static_cast<uint32_t>(level.size()));
            total += level.size();
        }
        lanes.runs.reserve(total);
        for (const auto &level : table.levels) {
            for (const BlaStep<double> &s : level) {
                lanes.runs.push_back(
                    DeepLaneRun{s.ar, s.ai, s.br, s.bi, s.r2, s.a_abs, s.b_abs, 0.0});
            }
        }
    } catch (const std::bad_alloc &) {
        lanes = BlaLanes{};
        return false;
    }
    lanes.built = true;
    return true;
}

size_t bla_lanes_bytes(const BlaLanes &lanes) {
    return lanes.runs.size() * sizeof(DeepLaneRun) +
           (lanes.z.size() + lanes.excess.size()) * sizeof(double);
}

DeepLaneInputs bla_lanes_inputs(const ReferenceOrbit &orbit, const BlaLanes &lanes, bool tables,
                                uint32_t limit, bool interior) {
    DeepLaneInputs in{};
    in.z = lanes.z.data();
    in.excess = lanes.excess.data();
    in.last = orbit.length() - 1;
    in.limit = limit;
    // As deep_pixel: the ball runs in the second half of the limit.
    in.interior_from = interior ? limit / 2 : UINT32_MAX;
    if (tables && lanes.first.size() > 1) {
        in.levels = static_cast<int>(lanes.first.size());
        in.level_first = lanes.first.data();
        in.level_size = lanes.size.data();
        in.runs = lanes.runs.data();
    }
    return in;
}
