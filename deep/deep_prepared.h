// What a prepared location holds: the orbit and the tables of one picture
// size, shared read-only by every band and thread that renders it.
#pragma once

#include "deep/bla_lanes.h"
#include "deep/bla_table.h"
#include "deep/deep_render.h"
#include "deep/reference_orbit.h"

struct DeepPrepared {
    DeepLocation location;
    DeepSettings settings;
    int width = 0;
    int height = 0;
    bool floatexp = false;  // the deltas need the extended exponent
    FloatExp pixel;         // p = 4 / (zoom * height)
    double centre_re = 0.0; // the centre as doubles, for the smooth value's last steps
    double centre_im = 0.0;
    ReferenceOrbit orbit;
    BlaTable<double> table_double;
    BlaTable<FloatExp> table_floatexp;
    BlaLanes table_lanes; // the excess and table_double for the lanes, when they run
};

// The part of preparing that depends on the zoom (location.zoom) and not on
// the orbit: the pixel size, the number type and the tables. Gives the
// prepared location back; when memory is short, deletes it and gives
// nullptr with the reason.
DeepPrepared *deep_prepare_scale(DeepPrepared *prepared, std::string *problem);

// The orbit for the preparation `how`: false with the reason in *problem
// when memory is short, or with an empty one when `how` stopped it.
bool deep_orbit_compute(const DeepLocation &location, int precision_bits,
                        const DeepPreparation &how, ReferenceOrbit *orbit, std::string *problem);

// A new prepared location with the reference's location, settings, size and
// centre, and its orbit when with_orbit; no tables. Null, with the reason,
// when memory is short.
DeepPrepared *deep_prepared_copy(const DeepPrepared *reference, bool with_orbit,
                                 std::string *problem);
