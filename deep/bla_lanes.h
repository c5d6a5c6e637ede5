// The double approximation tables laid out for the lanes (deep/pixel_lanes.h):
// every level one after the other, a field to an array, so that a lane's
// lookup is one load from each array it needs.
#pragma once

#include "deep/bla_table.h"
#include "deep/pixel_lanes.h"

#include <cstdint>
#include <vector>

struct BlaLanes {
    std::vector<uint32_t> first; // where level j starts, j >= 1 (first[0] unused)
    std::vector<uint32_t> size;  // level j's runs
    std::vector<double> ar, ai, br, bi, r2, a_abs, b_abs;
};

// The lanes' copy of a table. False when memory is short.
bool bla_lanes_build(const BlaTable<double> &table, BlaLanes *lanes);
size_t bla_lanes_bytes(const BlaLanes &lanes);

// The lanes' view of the orbit and of the table (null: no tables).
DeepLaneInputs bla_lanes_inputs(const ReferenceOrbit &orbit, const BlaLanes *lanes,
                                uint32_t limit, bool interior);
