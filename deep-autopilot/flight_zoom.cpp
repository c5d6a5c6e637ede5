#include "deep-autopilot/flight_zoom.h"

#include <cmath>

namespace {

constexpr double mantissa_unit = 1e14;

// x x 10^exponent with x above 0 as a FlightZoom.
FlightZoom normal_zoom(double x, int64_t exponent) {
    if (!(x > 0.0 && x < 1e300)) {
        x = 1.0; // never met by a flight's own numbers; no endless loop on them
    }
    while (x >= 10.0) {
        x /= 10.0;
        ++exponent;
    }
    while (x < 1.0) {
        x *= 10.0;
        --exponent;
    }
    FlightZoom zoom;
    zoom.mantissa = std::llround(x * mantissa_unit);
    zoom.exponent = exponent;
    if (zoom.mantissa >= 1000000000000000) { // 9.99...95 rounded up
        zoom.mantissa /= 10;
        ++zoom.exponent;
    }
    return zoom;
}

double times_ten_to(double x, int64_t tens) {
    tens = tens > 400 ? 400 : tens < -400 ? -400 : tens;
    for (; tens > 0; --tens) {
        x *= 10.0;
    }
    for (; tens < 0; ++tens) {
        x /= 10.0;
    }
    return x;
}

} // namespace

bool flight_zoom_parse(const std::string &text, FlightZoom *zoom) {
    DeepZoom parsed;
    if (!deep_zoom_parse(text, &parsed)) {
        return false;
    }
    *zoom = normal_zoom(parsed.mantissa, parsed.exponent10);
    return true;
}

std::string flight_zoom_text(const FlightZoom &zoom) {
    std::string digits = std::to_string(zoom.mantissa);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += "." + digits.substr(1);
    }
    return zoom.exponent == 0 ? text : text + "e" + std::to_string(zoom.exponent);
}

double flight_zoom_leading(const FlightZoom &zoom) {
    return static_cast<double>(zoom.mantissa) / mantissa_unit;
}

FlightZoom flight_zoom_divided(const FlightZoom &zoom, double divisor) {
    return normal_zoom(flight_zoom_leading(zoom) / divisor, zoom.exponent);
}

double flight_zoom_ratio(const FlightZoom &a, const FlightZoom &b) {
    return times_ten_to(flight_zoom_leading(a) / flight_zoom_leading(b), a.exponent - b.exponent);
}

double flight_in_heights(const ExactDecimal &length, const FlightZoom &zoom) {
    // length / (4 / zoom) = length x 10^exponent x leading / 4
    return exact_decimal_in_units(length, -zoom.exponent) * flight_zoom_leading(zoom) / 4.0;
}

ExactDecimal flight_from_heights(double heights, const FlightZoom &zoom) {
    double units = heights * 4.0 / flight_zoom_leading(zoom) * 1e15;
    // A flight's moves stay within a few views (under 10^18 units); the
    // guard keeps the conversion defined whatever it is given.
    units = units == units ? std::fmax(-9e18, std::fmin(9e18, units)) : 0.0;
    return exact_decimal_of(std::llround(units), -zoom.exponent - 15);
}
