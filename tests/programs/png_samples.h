// PNG files of the programs read back for the tests.
#pragma once

#include <string>

// The samples of a PNG file decoded by libpng, as the bytes of the PPM or
// PGM body of the same picture (16-bit samples big-endian); empty when the
// file is not a PNG of the given bit depth and colour type.
std::string png_samples(const std::string &path, int bit_depth, int color_type);
