// The six color schemes. Integer arithmetic on v = 2e; channel values are
// not clamped and only their low 8 bits reach the screen. "Inside" looks at
// the stored escape value: 256, which in the Julia frame is a count of 32.
#include "render/render.h"

void scheme_color(int scheme, int e, int16_t *rgb) {
    const int v = 2 * e;
    const int inside = e == 256;
    int red = 0;
    int green = 0;
    int blue = 0;
    switch (scheme) {
    case 0:
        red = (v + 256 % v) % 256;
        green = red + 16;
        blue = red + green;
        break;
    case 1:
        red = inside ? 0 : (128 - v < 0 ? v - 128 : 128 - v);
        green = 256 - v;
        blue = (v + 256 % v) % 256;
        break;
    case 2:
        red = v;
        green = 256 - v;
        blue = 256 % v;
        break;
    case 3:
        red = inside ? 0 : (256 - v) / 2;
        green = v % 256;
        blue = v + 128;
        break;
    case 4:
        red = inside ? 0 : (256 - v) / 2;
        green = v % 256;
        blue = 256 - v;
        break;
    default:
        red = 2 * v;
        green = 2 * v;
        blue = 2 * v;
        break;
    }
    rgb[0] = static_cast<int16_t>(red);
    rgb[1] = static_cast<int16_t>(green);
    rgb[2] = static_cast<int16_t>(blue);
}
