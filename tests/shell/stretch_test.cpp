// The stretched copy that paints the surface over the window.
#include "winapi_internal.h"

#include <gtest/gtest.h>

#include <vector>

static uint32_t same_color(COLORREF color, void *) {
    return color;
}

struct Stretch {
    int client_width;
    int client_height;
    int device_width;
    int device_height;
};

// Every client pixel inside the stretched rectangle shows the source pixel
// its position maps into; what lies beyond the client area is clipped.
TEST(StretchPixels, MapsEachDevicePixelToItsSourcePixel) {
    std::vector<COLORREF> source(320 * 240);
    for (int p = 0; p < 320 * 240; ++p) {
        source[p] = static_cast<COLORREF>(p);
    }
    const Stretch cases[] = {
        {320, 240, 320, 240},                       // drawn at its own scale
        {640, 480, 640, 480}, {630, 451, 640, 480}, // client smaller than the outer size: clipped
        {321, 241, 321, 241}, {200, 100, 100, 50},  // shrunk; the rest of the client area untouched
    };
    for (const Stretch &c : cases) {
        std::vector<uint32_t> pixels(c.client_width * c.client_height, 0xdeadbeef);
        PaintTarget target = {pixels.data(),  c.client_width, c.client_height,
                              c.client_width, same_color,     nullptr};
        stretch_pixels(source.data(), 320, 320, 240, &target, 0, 0, c.device_width,
                       c.device_height);
        int wrong = 0;
        for (int y = 0; y < c.client_height; ++y) {
            for (int x = 0; x < c.client_width; ++x) {
                uint32_t expected = 0xdeadbeef;
                if (x < c.device_width && y < c.device_height) {
                    expected = static_cast<uint32_t>((y * 240 / c.device_height) * 320 +
                                                     x * 320 / c.device_width);
                }
                wrong += pixels[y * c.client_width + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.client_width << "x" << c.client_height << " stretched to "
                            << c.device_width << "x" << c.device_height;
    }
}
