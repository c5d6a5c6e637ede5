// Colourings: what turns a renderer's escape values into the picture's
// 8-bit RGB. A renderer leaves, per pixel, what it computes (the classic
// engine its stored escape values, a deeper engine 32-bit counts and a
// smooth value) and a colouring reads what it needs; the writers, the bands
// and the page colour every picture through one.
#pragma once

#include <cstddef>
#include <cstdint>

// The escape values of a run of pixels; a renderer sets what it has and
// leaves the rest null.
struct EscapeValues {
    size_t pixels;
    // The classic engine's stored values: the count, or 8 x the count for
    // the Julia set.
    const int16_t *stored;
    const uint32_t *counts; // escape counts, 0 for a pixel that never escaped
    const float *smooth;    // continuous escape values
};

// Writes 3 bytes a pixel (red, green, blue) for values->pixels pixels. May be
// called on several threads at once.
typedef void (*ColourPixels)(const void *context, const EscapeValues *values, unsigned char *rgb);

struct Colouring {
    ColourPixels colour;
    const void *context;
};

inline void colour_pixels(const Colouring &colouring, const EscapeValues &values,
                          unsigned char *rgb) {
    colouring.colour(colouring.context, &values, rgb);
}

// The classic scheme `scheme` of the Mandelbrot (julia 0) or Julia frame:
// the low 8 bits of color_table's channels, as they reach the screen. It
// reads the stored values, or else the counts: 0 black, those above 256
// round the table again (257 as 1).
Colouring classic_colouring(int scheme, int julia);
