// One pixel iterated directly in MPFR, for the few whose perturbation error
// bound grew past what a count can stand (a count that changes within
// 2^-50 of a pixel's size cannot come out of double deltas).
#pragma once

#include "deep/perturbation.h"

#include <string>

struct DeepPrepared;

// Pixel (x, y) of the prepared picture, iterated z -> z^2 + c at the
// orbit's precision plus 64 bits; its smooth value from the same place.
DeepPixel deep_direct_pixel(const DeepPrepared &prepared, int x, int y);
