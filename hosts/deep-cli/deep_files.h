// The files of zephyrquill-deep render: location files read (TOML, .kfr, or
// a PNG it wrote), and the counts and the picture written whole or not at
// all.
#pragma once

#include "deep/deep_location.h"
#include "picture/picture_writer.h"

#include <cstdint>
#include <string>

// Reads the location in the file; false with the reason in *problem.
bool read_location_file(const char *path, DeepLocation *location, std::string *problem);

// Refuses, before any work, an output that cannot be created: a folder, or
// a file in a folder that does not exist or cannot be written.
bool output_creatable(const char *path, std::string *problem);

// W x H little-endian uint32 counts, rows top first, nothing else.
bool write_counts_file(const char *path, const uint32_t *counts, int width, int height,
                       std::string *problem);

// 8-bit RGB as PPM, or PNG (by the name) with the location in a text chunk,
// deflated on the runner's threads when there is one (the same bytes).
bool write_picture_file(const char *path, const unsigned char *rgb, int width, int height,
                        const DeepLocation &location, std::string *problem,
                        const TaskRunner *runner = nullptr);

// The location as a TOML location file (render --location reads it).
bool write_location_file(const char *path, const DeepLocation &location, std::string *problem);
