// PNG files read back for the tests: the pixels through libpng, and the
// image data inflated by zlib on its own (which checks the checksum).
#pragma once

#include "picture/picture_writer.h"

#include <string>
#include <vector>

// The pixels, as 8-bit samples or 16-bit ones in host order; empty when
// libpng refuses the file.
std::vector<unsigned char> read_png(const std::string &bytes, PixelLayout layout, int *width,
                                    int *height);

// The IDAT chunks' data joined and inflated: the filtered rows. Empty when
// zlib finds the stream broken, its checksum wrong, or bytes after its end.
std::string inflated_image_data(const std::string &png, size_t expected_size);

// How many IDAT chunks the file has.
int image_data_chunks(const std::string &png);
