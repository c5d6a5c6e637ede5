// How the counts of a deep picture become colours: a small table of named
// colourings over the smooth values (inside the set: black).
#pragma once

#include <cstdint>

typedef void (*DeepColouring)(const uint32_t *counts, const float *smooth, int pixels,
                              unsigned char *rgb);

// The colouring of that name, or null.
DeepColouring deep_colouring_named(const char *name);

// "rainbow, grey": the names for the usage.
extern const char deep_colouring_names[];
