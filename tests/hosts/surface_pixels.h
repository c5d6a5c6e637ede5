// The colour of one pixel of a picture SDL drew, for the tests that look at
// what the message box drew.
#pragma once

#include <SDL.h>

struct PixelColor {
    Uint8 r;
    Uint8 g;
    Uint8 b;
};

// Pixel (x, y) of a 32-bit surface.
inline PixelColor surface_pixel(const SDL_Surface *picture, int x, int y) {
    const Uint32 *row = reinterpret_cast<const Uint32 *>(
        static_cast<const char *>(picture->pixels) + y * picture->pitch);
    PixelColor color = {};
    SDL_GetRGB(row[x], picture->format, &color.r, &color.g, &color.b);
    return color;
}
