// What the lanes (deep/pixel_lanes.h) read beside the orbit: |Z_n|^2 - 4 as
// doubles, and the double approximation tables laid out for them, every
// level one after the other, a field to an array, so that a lane's lookup is
// one load from each array it needs.
#pragma once

#include "deep/bla_table.h"
#include "deep/pixel_lanes.h"

#include <cstdint>
#include <vector>

struct BlaLanes {
    bool built = false;
    std::vector<double> excess;  // the orbit's, rounded to doubles
    std::vector<uint32_t> first; // where level j starts, j >= 1 (first[0] unused)
    std::vector<uint32_t> size;  // level j's runs
    std::vector<double> ar, ai, br, bi, r2, a_abs, b_abs;
};

// The lanes' copy of the orbit's excess and of a table (null: no tables).
// False when memory is short.
bool bla_lanes_build(const ReferenceOrbit &orbit, const BlaTable<double> *table, BlaLanes *lanes);
size_t bla_lanes_bytes(const BlaLanes &lanes);

// The lanes' view of the orbit and, where `tables`, of the tables.
DeepLaneInputs bla_lanes_inputs(const ReferenceOrbit &orbit, const BlaLanes &lanes, bool tables,
                                uint32_t limit, bool interior);
