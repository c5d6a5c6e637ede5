// Copying the double tables into the lanes' layout.
#include "deep/bla_lanes.h"

#include <new>

bool bla_lanes_build(const ReferenceOrbit &orbit, const BlaTable<double> *given, BlaLanes *out) {
    BlaLanes &lanes = *out;
    const BlaTable<double> none;
    const BlaTable<double> &table = given != nullptr ? *given : none;
    try {
        lanes = BlaLanes{};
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
        std::vector<double> *fields[] = {&lanes.ar, &lanes.ai,    &lanes.br,   &lanes.bi,
                                         &lanes.r2, &lanes.a_abs, &lanes.b_abs};
        for (std::vector<double> *field : fields) {
            field->reserve(total);
        }
        for (const auto &level : table.levels) {
            for (const BlaStep<double> &s : level) {
                lanes.ar.push_back(s.ar);
                lanes.ai.push_back(s.ai);
                lanes.br.push_back(s.br);
                lanes.bi.push_back(s.bi);
                lanes.r2.push_back(s.r2);
                lanes.a_abs.push_back(s.a_abs);
                lanes.b_abs.push_back(s.b_abs);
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
    return (lanes.r2.size() * 7 + lanes.excess.size()) * sizeof(double);
}

DeepLaneInputs bla_lanes_inputs(const ReferenceOrbit &orbit, const BlaLanes &lanes, bool tables,
                                uint32_t limit, bool interior) {
    DeepLaneInputs in{};
    in.zr = orbit.re.data();
    in.zi = orbit.im.data();
    in.excess = lanes.excess.data();
    in.last = orbit.length() - 1;
    in.limit = limit;
    // As deep_pixel: the ball runs in the second half of the limit.
    in.interior_from = interior ? limit / 2 : UINT32_MAX;
    if (tables && lanes.first.size() > 1) {
        in.levels = static_cast<int>(lanes.first.size());
        in.level_first = lanes.first.data();
        in.level_size = lanes.size.data();
        in.ar = lanes.ar.data();
        in.ai = lanes.ai.data();
        in.br = lanes.br.data();
        in.bi = lanes.bi.data();
        in.r2 = lanes.r2.data();
        in.a_abs = lanes.a_abs.data();
        in.b_abs = lanes.b_abs.data();
    }
    return in;
}
