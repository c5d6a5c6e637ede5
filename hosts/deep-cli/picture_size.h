// The numbers the deep program's options take: a picture's size "WxH", the
// supersampling, a flight's steps.
#pragma once

#include <cstdint>

// "WxH", each side 1 .. 16384 in digits only; false, leaving the sides
// alone, for anything else.
bool deep_picture_size_parse(const char *text, int *width, int *height);

// The supersampling, 1 .. deep_supersample_limit; false for anything else.
bool deep_supersample_parse(const char *text, int *supersample);

// A flight's steps, 1 .. 1000000000 in digits only; false for anything else.
bool deep_steps_parse(const char *text, uint64_t *steps);
