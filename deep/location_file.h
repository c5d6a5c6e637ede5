// Location files: TOML with the keys real, imag, zoom and iterations (bare,
// or under location. and bailout. as the open deep zoomers write them),
// values as strings or numbers; and Kalles Fraktaler's .kfr parameter files
// (lines "Re: ...", "Im: ...", "Zoom: ...", "Iterations: ..."). Both count
// the zoom as this engine does: the picture's height spans 4 / zoom.
#pragma once

#include "deep/deep_location.h"

#include <string>

// Reads a location from a file's text. False, with what is wrong in
// *problem, when a key is missing or a value malformed.
bool deep_location_read(const std::string &text, DeepLocation *location, std::string *problem);

// The location as TOML text that deep_location_read reads back.
std::string deep_location_toml(const DeepLocation &location);
