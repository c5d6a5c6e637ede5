// The moves of a deep view, in the plane's own precision: a location panned
// by so many pixels, or zoomed about a pixel so that the point there stays
// where it is. The centre is worked in MPFR and written as a decimal with
// digits enough for a millionth of a pixel, so no move loses the depth.
#pragma once

#include "deep/deep_location.h"

#include <string>

// The location whose picture (height pixels tall) shows the picture of
// `from` moved by (dx, dy) pixels, right and down.
DeepLocation deep_location_panned(const DeepLocation &from, int height, double dx, double dy);

// The location at the zoom `zoom` (a valid zoom text), zoomed about the
// point (x, y) pixels right and down of the picture's centre, which stays at
// (x, y).
DeepLocation deep_location_zoomed(const DeepLocation &from, int height, double x, double y,
                                  const std::string &zoom);

// `zoom` times 2^(quarters / 4), to 17 significant digits ("2.56e157", "1");
// `zoom` itself for 0 quarters. Zoomed from one location, about one point,
// in and out again to 0 quarters, a view is back where it was exactly.
// Quarters need not be whole (a pinch's zoom; finite).
std::string deep_zoom_by_quarters(const std::string &zoom, double quarters);

// The point (x, y) pixels right and down of the centre, as decimals with
// digits enough to tell it from its neighbour pixels.
void deep_location_point(const DeepLocation &at, int height, double x, double y, std::string *re,
                         std::string *im);

// The point (x, y) pixels right and down of the centre as the status line
// shows it: "-0.74364388 +0.13182590 i", each decimal longer than 22
// characters shown by its first and last 11 with an ellipsis between (deep
// down, neighbour points differ only in their last digits).
std::string deep_point_shown(const DeepLocation &at, int height, double x, double y);

// The zoom as the status line shows it: "1.23e157".
std::string deep_zoom_short(const std::string &zoom);
