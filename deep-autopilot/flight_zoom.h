// The flight's zoom arithmetic: 15 significant digits, plain IEEE steps,
// exact text.
#pragma once

#include "deep-autopilot/deep_autopilot.h"

#include <string>

bool flight_zoom_parse(const std::string &text, FlightZoom *zoom);
std::string flight_zoom_text(const FlightZoom &zoom); // "1.2345e50"

// The mantissa as a double in [1, 10).
double flight_zoom_leading(const FlightZoom &zoom);

// zoom / divisor (divisor above 0).
FlightZoom flight_zoom_divided(const FlightZoom &zoom, double divisor);

// a / b as a double (0 or infinite beyond a double's range).
double flight_zoom_ratio(const FlightZoom &a, const FlightZoom &b);

// A length in the plane as heights of the view at `zoom` (4 / zoom each).
double flight_in_heights(const ExactDecimal &length, const FlightZoom &zoom);

// `heights` heights of the view at `zoom` as an exact decimal, to 10^-15 of
// a height.
ExactDecimal flight_from_heights(double heights, const FlightZoom &zoom);
