// The autopilot's step: on arrival the picture is read and the next target
// chosen (or the limit raised, or a retreat); then the glide, a fixed
// fraction of what is left of the way, for the centre and the height alike.
#include "deep-autopilot/deep_autopilot.h"
#include "deep-autopilot/flight_zoom.h"
#include "deep-autopilot/picture_reading.h"

#include "deep/deep_location.h"

#include <cmath>

namespace {

// Arrived when the centre is within a tenth of the target's height of the
// target's centre, less what the height itself is still off.
constexpr double arrival_tolerance = 0.1;
// With no alternative left the flight backs out this many times wider.
constexpr int64_t retreat_tens = 2;

FlightPlace home_place() {
    FlightPlace home;
    exact_decimal_parse("-0.75", &home.re);
    return home;
}

// The program's random generator (view/random.h), one state per flight.
int flight_draw(DeepAutopilot *flight) {
    flight->random_state = flight->random_state * 1103515245u + 12345u;
    return static_cast<int>((flight->random_state >> 16) & 32767u);
}

// One of n (above 0) from two draws: 30 bits reach every pixel.
size_t flight_pick(DeepAutopilot *flight, size_t n) {
    const uint64_t high = static_cast<uint64_t>(flight_draw(flight));
    const uint64_t bits = high << 15 | static_cast<uint64_t>(flight_draw(flight));
    return static_cast<size_t>(bits * n >> 30);
}

// The view a tenth of the picture's size around pixel `index`.
FlightPlace place_around(const FlightPlace &at, int index, int width, int height) {
    FlightPlace place;
    place.zoom = at.zoom;
    place.zoom.exponent += 1; // flight_zoom_per_target
    const double across = (index % width + 0.5 - width / 2.0) / height * flight_zoom_per_target;
    const double down = (index / width + 0.5 - height / 2.0) / height * flight_zoom_per_target;
    place.re = exact_decimal_add(at.re, flight_from_heights(across, place.zoom));
    place.im = exact_decimal_subtract(at.im, flight_from_heights(down, place.zoom));
    return place;
}

void glide_toward(DeepAutopilot *flight, const FlightPlace &target) {
    flight->target = target;
    flight->offset_re =
        flight_in_heights(exact_decimal_subtract(target.re, flight->at.re), target.zoom);
    flight->offset_im =
        flight_in_heights(exact_decimal_subtract(target.im, flight->at.im), target.zoom);
    flight->height = flight_zoom_ratio(target.zoom, flight->at.zoom);
    flight->looking = false;
}

void push_alternative(DeepAutopilot *flight, const FlightPlace &place) {
    if (flight->alternatives.size() >= static_cast<size_t>(flight_stack_capacity)) {
        flight->alternatives.erase(flight->alternatives.begin());
    }
    flight->alternatives.push_back(place);
}

// Backs out: the newest alternative, else a wider view about the centre
// (the whole set when that would be wider than it).
void retreat(DeepAutopilot *flight) {
    if (!flight->alternatives.empty()) {
        const FlightPlace alternative = flight->alternatives.back();
        flight->alternatives.pop_back();
        glide_toward(flight, alternative);
        return;
    }
    FlightPlace wider = flight->at;
    wider.zoom.exponent -= retreat_tens;
    glide_toward(flight, wider.zoom.exponent < 0 ? home_place() : wider);
}

// Reads the picture on arrival; false when the limit was raised and the
// picture is to be rendered again.
bool choose_next(DeepAutopilot *flight, const uint32_t *counts, int width, int height) {
    const PictureReading reading = read_flight_picture(counts, width, height, flight->iterations);
    if (reading.raise_iterations && flight->iterations < flight_iterations_cap) {
        flight->iterations = flight->iterations > flight_iterations_cap / 2
                                 ? flight_iterations_cap
                                 : flight->iterations * 2;
        return false;
    }
    const size_t n = reading.interesting.size();
    if (n == 0) {
        retreat(flight);
        return true;
    }
    const size_t first = flight_pick(flight, n);
    size_t second = flight_pick(flight, n);
    second = second == first ? (first + 1) % n : second;
    const FlightPlace target = place_around(flight->at, reading.interesting[first], width, height);
    push_alternative(flight, place_around(flight->at, reading.interesting[second], width, height));
    glide_toward(flight, target);
    return true;
}

void glide(DeepAutopilot *flight) {
    const double move_re = flight->offset_re * flight_glide_fraction;
    const double move_im = flight->offset_im * flight_glide_fraction;
    flight->offset_re -= move_re;
    flight->offset_im -= move_im;
    flight->at.re =
        exact_decimal_add(flight->at.re, flight_from_heights(move_re, flight->target.zoom));
    flight->at.im =
        exact_decimal_add(flight->at.im, flight_from_heights(move_im, flight->target.zoom));
    flight->height += (1.0 - flight->height) * flight_glide_fraction;
    flight->at.zoom = flight_zoom_divided(flight->target.zoom, flight->height);
    const double height_left = std::fabs(flight->height - 1.0);
    flight->looking = std::fabs(flight->offset_re) + height_left < arrival_tolerance &&
                      std::fabs(flight->offset_im) + height_left < arrival_tolerance;
}

} // namespace

DeepLocation deep_autopilot_home() {
    DeepLocation home;
    home.re = "-0.75";
    home.im = "0";
    home.zoom = "1";
    home.iterations = flight_first_iterations;
    return home;
}

bool deep_autopilot_start(const DeepLocation &from, uint32_t seed, DeepAutopilot *flight,
                          std::string *problem) {
    *problem = deep_location_problem(from);
    if (!problem->empty()) {
        return false;
    }
    DeepAutopilot started;
    exact_decimal_parse(from.re, &started.at.re);
    exact_decimal_parse(from.im, &started.at.im);
    flight_zoom_parse(from.zoom, &started.at.zoom);
    for (const ExactDecimal *part : {&started.at.re, &started.at.im}) {
        if (!part->digits.empty() &&
            static_cast<int64_t>(part->digits.size()) + part->exponent > 6) {
            *problem = "the centre is too far from the set for a flight";
            return false;
        }
    }
    // Digits far below a pixel change no picture; the flight drops them.
    const int64_t finest = -started.at.zoom.exponent - 40;
    started.at.re = exact_decimal_truncated(started.at.re, finest);
    started.at.im = exact_decimal_truncated(started.at.im, finest);
    started.iterations = from.iterations;
    started.random_state = seed;
    started.target = started.at;
    *flight = started;
    return true;
}

DeepLocation deep_autopilot_location(const DeepAutopilot &flight) {
    DeepLocation location;
    location.re = exact_decimal_text(flight.at.re);
    location.im = exact_decimal_text(flight.at.im);
    location.zoom = flight_zoom_text(flight.at.zoom);
    location.iterations = flight.iterations;
    return location;
}

bool deep_autopilot_wants_picture(const DeepAutopilot &flight) {
    return flight.looking;
}

DeepLocation deep_autopilot_step(DeepAutopilot *flight, const uint32_t *counts, int width,
                                 int height) {
    if (flight->looking) {
        if (counts == nullptr || width < 1 || height < 1) {
            return deep_autopilot_location(*flight);
        }
        if (!choose_next(flight, counts, width, height)) {
            ++flight->steps;
            return deep_autopilot_location(*flight);
        }
    }
    glide(flight);
    ++flight->steps;
    return deep_autopilot_location(*flight);
}
