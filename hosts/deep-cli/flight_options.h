// --seed N and --steps K, as fly and the window take them: the takes of
// command_line.h for any options with the members seed, seed_given and steps.
#pragma once

#include "hosts/deep-cli/picture_size.h"
#include "view/random.h"

template <typename Options> const char *take_flight_seed(const char *value, void *context) {
    Options &options = *static_cast<Options *>(context);
    options.seed_given = true;
    return parse_calendar_time(value, &options.seed) ? nullptr
                                                     : "the seed is a whole number 0 .. 4294967295";
}

template <typename Options> const char *take_flight_steps(const char *value, void *context) {
    return deep_steps_parse(value, &static_cast<Options *>(context)->steps)
               ? nullptr
               : "the steps are a whole number 1 .. 1000000000";
}
