// What the lanes (deep/pixel_lanes.h) read: the orbit with each Z_n's parts
// side by side, |Z_n|^2 - 4 as doubles, and the double approximation tables
// laid out for them, every level one after the other, a run to a cache line,
// so that a step or a run costs the lanes one line.
#pragma once

#include "deep/bla_table.h"
#include "deep/pixel_lanes.h"

#include <cstdint>
#include <vector>

struct BlaLanes {
    bool built = false;
    std::vector<double> z;       // the orbit, re and im of each Z_n side by side
    std::vector<double> excess;  // the orbit's, rounded to doubles
    std::vector<uint32_t> first; // where level j starts, j >= 1 (first[0] unused)
    std::vector<uint32_t> size;  // level j's runs
    std::vector<DeepLaneRun> runs;
};

// The lanes' copy of the orbit's excess and of a table (null: no tables).
// False when memory is short.
bool bla_lanes_build(const ReferenceOrbit &orbit, const BlaTable<double> *table, BlaLanes *lanes);
size_t bla_lanes_bytes(const BlaLanes &lanes);

// The lanes' view of the orbit and, where `tables`, of the tables.
DeepLaneInputs bla_lanes_inputs(const ReferenceOrbit &orbit, const BlaLanes &lanes, bool tables,
                                uint32_t limit, bool interior);
