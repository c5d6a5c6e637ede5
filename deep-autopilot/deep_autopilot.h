// The deep autopilot: it roams the Mandelbrot set by itself, as deep as the
// pictures lead it. On arriving at a place it reads that place's picture
// (its counts), chooses an interesting pixel, and glides toward a view a
// tenth of the size around it, a fixed fraction of the way at each step; a
// second choice is kept on a stack. Where the picture has turned flat or
// all inside, it backs out to the newest alternative, or outward when none
// is left. The iteration limit doubles while many escaping pixels come near
// it.
//
// Every decision comes from counts and a seeded generator, and every number
// is exact decimal or plain IEEE arithmetic: a flight is the same on every
// machine and for every thread count that renders its pictures. A window
// calls deep_autopilot_step once a frame with the picture it shows; a
// headless flight renders only when deep_autopilot_wants_picture says so.
#pragma once

#include "deep-autopilot/exact_decimal.h"
#include "deep/deep_location.h"

#include <cstdint>
#include <vector>

// A zoom held to 15 significant digits: mantissa x 10^(exponent - 14), the
// mantissa in [10^14, 10^15).
struct FlightZoom {
    int64_t mantissa = 100000000000000;
    int64_t exponent = 0;
};

// A place: the centre, exact, and the zoom.
struct FlightPlace {
    ExactDecimal re;
    ExactDecimal im;
    FlightZoom zoom;
};

constexpr double flight_glide_fraction = 0.05; // of the way left, each step
constexpr int flight_zoom_per_target = 10;     // a target is a tenth of the view
constexpr int flight_stack_capacity = 20;      // a full stack drops its oldest
constexpr uint32_t flight_first_iterations = 1000;
constexpr uint32_t flight_iterations_cap = 10000000;

struct DeepAutopilot {
    FlightPlace at;
    uint32_t iterations = flight_first_iterations;
    uint32_t random_state = 0; // the program's generator, one per flight
    bool looking = true;       // arrived: the next step reads the picture here
    FlightPlace target;
    double offset_re = 0.0; // the centre still to go, in target heights
    double offset_im = 0.0;
    double height = 1.0; // the view's height, in target heights
    std::vector<FlightPlace> alternatives;
    uint64_t steps = 0;
};

// The whole set: centre -0.75 + 0i, zoom 1, 1000 iterations.
DeepLocation deep_autopilot_home();

// A flight from `from` (a valid location, its centre within 10^6 of 0),
// seeded; false, with the reason in *problem, when it cannot start there.
bool deep_autopilot_start(const DeepLocation &from, uint32_t seed, DeepAutopilot *flight,
                          std::string *problem);

// The place the flight is at, as the renderer reads it.
DeepLocation deep_autopilot_location(const DeepAutopilot &flight);

// True when the next step decides from the picture of the current location.
bool deep_autopilot_wants_picture(const DeepAutopilot &flight);

// One step: with the counts of the picture of exactly
// deep_autopilot_location(*flight) (width x height, rows top first; null
// when not wanted, and then a step that wanted them waits and returns the
// same place), decides if it has arrived, then glides once. Returns the
// next location. A window flying at W x H with seed N from the whole set
// (or from FILE's place) makes the flight of `zephyrquill-deep fly --seed N
// --size WxH [--from FILE]` step for step.
DeepLocation deep_autopilot_step(DeepAutopilot *flight, const uint32_t *counts, int width,
                                 int height);
