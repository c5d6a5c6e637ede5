// Pixel steps times the pixel's size 4 / (zoom height), added to the centre
// in MPFR with bits for the pixel's size and a margin.
#include "deep/location_moves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mpfr.h>
#include <vector>

namespace {

// The bits the centre is worked with: those of the pixel's size below the
// plane's unit and 80 more, or the digits given when they are more.
int centre_bits(const DeepLocation &from, const DeepZoom &zoom, int height) {
    const double pixel_bits = deep_zoom_log2(zoom) + std::log2(static_cast<double>(height));
    const double given = 3.33 * static_cast<double>(std::max(from.re.size(), from.im.size()));
    const double bits = std::max(std::max(0.0, pixel_bits) + 80.0, given + 16.0);
    return static_cast<int>(std::ceil(std::min(bits, 1.0e8)));
}

// Decimal places that resolve a millionth of a pixel: rounded there, a
// thousand moves stay well within a thousandth of a pixel.
long decimal_places(const DeepZoom &zoom, int height) {
    const double pixel_log10 =
        std::log10(4.0 / height) - std::log10(zoom.mantissa) - static_cast<double>(zoom.exponent10);
    const double places = std::ceil(6.0 - pixel_log10);
    return places < 1.0 ? 1 : places > 1.0e8 ? 100000000 : static_cast<long>(places);
}

// The decimal places a valid decimal text has ("1.250" 3, "1.5e-5" 6).
long given_places(const std::string &text) {
    const size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const size_t point = mantissa.find('.');
    long places = point == std::string::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    if (e != std::string::npos) {
        places -= std::strtol(text.c_str() + e + 1, nullptr, 10);
    }
    return places < 0 ? 0 : places > 100000000 ? 100000000 : places;
}

// x as a plain decimal with `places` digits after the point, its trailing
// zeros taken off ("-0.75", "0").
std::string decimal_text(const mpfr_t x, long places) {
    const int length = mpfr_snprintf(nullptr, 0, "%.*Rf", static_cast<int>(places), x);
    std::vector<char> text(static_cast<size_t>(length) + 1);
    mpfr_snprintf(text.data(), text.size(), "%.*Rf", static_cast<int>(places), x);
    std::string out(text.data());
    const size_t point = out.find('.');
    if (point != std::string::npos) {
        while (out.back() == '0') {
            out.pop_back();
        }
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    if (out == "-0") {
        out = "0";
    }
    return out;
}

// The pixel's size 4 / (zoom height).
void pixel_size(mpfr_t pixel, const std::string &zoom, int height) {
    mpfr_set_str(pixel, zoom.c_str(), 10, MPFR_RNDN);
    mpfr_mul_ui(pixel, pixel, static_cast<unsigned long>(height), MPFR_RNDN);
    mpfr_ui_div(pixel, 4, pixel, MPFR_RNDN);
}

// The centre moved by (dx, dy) steps (x right, y down) of the pixel's size
// at `from`, less its size at `to_zoom_text` when that is not empty; as text
// with digits for `to_zoom`'s pixels, and with every digit the texts had
// when `keep_given` (no move throws away the digits a location came with).
void moved_centre(const DeepLocation &from, int height, double dx, double dy,
                  const std::string &to_zoom_text, const DeepZoom &to_zoom, bool keep_given,
                  std::string *re, std::string *im) {
    DeepZoom zoom;
    deep_zoom_parse(from.zoom, &zoom);
    const int bits =
        centre_bits(from, to_zoom.exponent10 > zoom.exponent10 ? to_zoom : zoom, height);
    mpfr_t pixel, step, value;
    mpfr_inits2(bits, pixel, step, value, static_cast<mpfr_ptr>(nullptr));
    pixel_size(pixel, from.zoom, height);
    if (!to_zoom_text.empty()) {
        pixel_size(step, to_zoom_text, height);
        mpfr_sub(pixel, pixel, step, MPFR_RNDN);
    }
    const long needed = decimal_places(to_zoom, height);
    const long re_kept = keep_given ? given_places(from.re) : 0;
    const long im_kept = keep_given ? given_places(from.im) : 0;
    mpfr_set_str(value, from.re.c_str(), 10, MPFR_RNDN);
    mpfr_mul_d(step, pixel, dx, MPFR_RNDN);
    mpfr_add(value, value, step, MPFR_RNDN);
    *re = dx == 0.0 ? from.re : decimal_text(value, std::max(needed, re_kept));
    mpfr_set_str(value, from.im.c_str(), 10, MPFR_RNDN);
    mpfr_mul_d(step, pixel, dy, MPFR_RNDN);
    mpfr_sub(value, value, step, MPFR_RNDN);
    *im = dy == 0.0 ? from.im : decimal_text(value, std::max(needed, im_kept));
    mpfr_clears(pixel, step, value, static_cast<mpfr_ptr>(nullptr));
}

// A long decimal by its head and its tail, an ellipsis between.
std::string shortened(const std::string &text, size_t keep) {
    if (text.size() <= keep) {
        return text;
    }
    const size_t head = keep / 2;
    return text.substr(0, head) + "\xe2\x80\xa6" + text.substr(text.size() - (keep - head));
}

} // namespace

std::string deep_zoom_by_quarters(const std::string &zoom, double quarters) {
    if (quarters == 0) {
        return zoom;
    }
    mpfr_t z, power;
    mpfr_inits2(128, z, power, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(z, zoom.c_str(), 10, MPFR_RNDN);
    mpfr_set_d(power, quarters, MPFR_RNDN);
    mpfr_div_ui(power, power, 4, MPFR_RNDN);
    mpfr_exp2(power, power, MPFR_RNDN);
    mpfr_mul(z, z, power, MPFR_RNDN);
    mpfr_clear(power);
    char text[64];
    mpfr_snprintf(text, sizeof text, "%.16Re", z);
    mpfr_clear(z);
    std::string mantissa(text);
    const size_t e = mantissa.find('e');
    std::string exponent = mantissa.substr(e + 1);
    mantissa.resize(e);
    while (mantissa.back() == '0') {
        mantissa.pop_back();
    }
    if (mantissa.back() == '.') {
        mantissa.pop_back();
    }
    const long exponent10 = std::strtol(exponent.c_str(), nullptr, 10);
    return exponent10 == 0 ? mantissa : mantissa + "e" + std::to_string(exponent10);
}

DeepLocation deep_location_panned(const DeepLocation &from, int height, double dx, double dy) {
    DeepLocation to = from;
    DeepZoom zoom;
    deep_zoom_parse(from.zoom, &zoom);
    moved_centre(from, height, -dx, -dy, std::string(), zoom, true, &to.re, &to.im);
    return to;
}

DeepLocation deep_location_zoomed(const DeepLocation &from, int height, double x, double y,
                                  const std::string &zoom_text) {
    DeepLocation to = from;
    to.zoom = zoom_text;
    DeepZoom zoom;
    deep_zoom_parse(to.zoom, &zoom);
    // The point at (x, y) is c + (x, -y) p before and c' + (x, -y) p' after:
    // the centre moves by (x, -y) (p - p'), worked out in full (a zoom of
    // 1e300 from a start at 1 leaves 1 - 1/factor no different from 1).
    if (zoom_text != from.zoom) {
        moved_centre(from, height, x, y, zoom_text, zoom, true, &to.re, &to.im);
    }
    return to;
}

void deep_location_point(const DeepLocation &at, int height, double x, double y, std::string *re,
                         std::string *im) {
    DeepZoom zoom;
    deep_zoom_parse(at.zoom, &zoom);
    DeepZoom coarser = zoom;
    coarser.exponent10 -= 6; // digits down to the pixel, no further
    moved_centre(at, height, x, y, std::string(), coarser, false, re, im);
}

std::string deep_point_shown(const DeepLocation &at, int height, double x, double y) {
    const size_t keep = 22;
    std::string re, im;
    deep_location_point(at, height, x, y, &re, &im);
    return shortened(re, keep) + (im[0] == '-' ? " " : " +") + shortened(im, keep) + " i";
}

std::string deep_zoom_short(const std::string &zoom) {
    DeepZoom parsed;
    if (!deep_zoom_parse(zoom, &parsed)) {
        return zoom;
    }
    // 9.996 shows as 1.00 of the next power, not as 10.00.
    double mantissa = std::round(parsed.mantissa * 100.0) / 100.0;
    long long exponent = static_cast<long long>(parsed.exponent10);
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.2fe%lld", mantissa, exponent);
    return text;
}
