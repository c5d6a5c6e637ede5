// The bilinear approximation tables: runs of 2^j iterations of the
// perturbation, dz -> A dz + B dc, merged level by level, each with the
// radius within which it is valid. A run is taken only when the pixel's
// delta is inside its radius, which bounds every delta the run skips; the
// radius of a single step also keeps the orbit inside radius 2 throughout,
// so a run never skips the iteration that escapes.
#pragma once

#include "deep/reference_orbit.h"

#include <vector>

template <class T> struct BlaStep {
    T ar, ai; // A
    T br, bi; // B
    T r2;     // the square of the radius of validity for |dz|
    T a_abs;  // |A| and |B|, for the interior ball
    T b_abs;
};

// Level j (from 1) holds the runs of 2^j iterations that start at reference
// index 1 + i * 2^j, for i = 0 .. size - 1; every run ends at an index the
// orbit has. (Single steps, level 0, cost no less than the step itself.)
template <class T> struct BlaTable {
    std::vector<std::vector<BlaStep<T>>> levels; // levels[0] stays empty
};

// The relative size of the neglected term dz^2 beside 2 Z dz that a single
// step allows.
constexpr double bla_epsilon = 0x1p-48;

// Builds the table for deltas of c up to dc_max in modulus.
template <class T> bool bla_table_build(const ReferenceOrbit &orbit, T dc_max, BlaTable<T> *table);

// Bytes the table holds.
template <class T> size_t bla_table_bytes(const BlaTable<T> &table);
