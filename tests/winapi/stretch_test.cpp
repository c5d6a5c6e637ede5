// The stretched copy that paints the surface over the window.
#include "winapi/host.h"

#include <gtest/gtest.h>

#include <vector>

static uint32_t same_color(COLORREF color, void *) {
    return color;
}

// Source pixel i of a small block is white but for bit i: the device pixel's
// cleared bits then name exactly the source pixels it combined.
TEST(StretchPixels, EnlargingSamplesCentresAndShrinkingAndsTheBlockOfSources) {
    struct Case {
        int source_width, source_height, device_width, device_height;
        // Per device column and row, the source columns and rows it takes.
        std::vector<std::vector<int>> columns, rows;
    };
    const Case cases[] = {
        // 3 over 5: centres at 0.3, 0.9, 1.5, 2.1, 2.7 source pixels.
        {3, 1, 5, 1, {{0}, {0}, {1}, {2}, {2}}, {{0}}},
        // 2 over 3: device pixel 1's centre lies on the border of the two
        // source pixels and takes the lower one; 2 over 4 rows doubles them.
        {2, 2, 3, 4, {{0}, {0}, {1}}, {{0}, {0}, {1}, {1}}},
        // 5 over 3, both ways: source centres at 0.3, 0.9, 1.5, 2.1, 2.7 device pixels.
        {5, 3, 3, 5, {{0, 1}, {2}, {3, 4}}, {{0}, {0}, {1}, {2}, {2}}},
        {4, 5, 2, 3, {{0, 1}, {2, 3}}, {{0, 1}, {2}, {3, 4}}},
        {4, 4, 1, 1, {{0, 1, 2, 3}}, {{0, 1, 2, 3}}},
    };
    for (const Case &c : cases) {
        std::vector<COLORREF> source(c.source_width * c.source_height);
        for (size_t i = 0; i < source.size(); ++i) {
            source[i] = 0x00FFFFFFu & ~(1u << i);
        }
        std::vector<uint32_t> pixels(c.device_width * c.device_height, 0xdeadbeef);
        PaintTarget target = {pixels.data(),  c.device_width, c.device_height,
                              c.device_width, same_color,     nullptr};
        stretch_pixels(source.data(), c.source_width, c.source_width, c.source_height, &target, 0,
                       0, c.device_width, c.device_height);
        for (int y = 0; y < c.device_height; ++y) {
            for (int x = 0; x < c.device_width; ++x) {
                uint32_t expected = 0x00FFFFFF;
                for (int sy : c.rows[y]) {
                    for (int sx : c.columns[x]) {
                        expected &= ~(1u << (sy * c.source_width + sx));
                    }
                }
                EXPECT_EQ(pixels[y * c.device_width + x], expected)
                    << c.source_width << "x" << c.source_height << " over " << c.device_width << "x"
                    << c.device_height << " at " << x << "," << y;
            }
        }
    }
}

// Along one axis, the source pixels device pixel d takes, found by trying
// every source pixel against the rule.
static std::vector<int> sources_of(int d, int n, int m) {
    std::vector<int> sources;
    for (int s = 0; s < n; ++s) {
        const bool taken =
            m >= n ? s == ((2LL * d + 1) * n - 1) / (2LL * m) : (2LL * s + 1) * m / (2LL * n) == d;
        if (taken) {
            sources.push_back(s);
        }
    }
    return sources;
}

struct Stretch {
    int client_width;
    int client_height;
    int device_width;
    int device_height;
};

// The program's 320 x 240 surface over outer sizes that enlarge, shrink or
// both; what lies beyond the client area is clipped and the client area
// beyond the stretched rectangle is left alone.
TEST(StretchPixels, TheSurfaceOverEveryKindOfWindowSize) {
    std::vector<COLORREF> source(320 * 240);
    uint32_t state = 12345;
    for (COLORREF &color : source) {
        state = state * 1103515245u + 12345u;
        color = state >> 8;
    }
    const Stretch cases[] = {
        {320, 240, 320, 240},                       // drawn at its own scale
        {640, 480, 640, 480}, {630, 451, 640, 480}, // doubled; client smaller than the outer size
        {321, 241, 321, 241}, {333, 251, 333, 251}, // enlarged by a little
        {319, 239, 319, 239}, {160, 120, 160, 120}, // shrunk
        {200, 100, 100, 50},  {250, 200, 250, 200}, // shrunk; the rest of the client area untouched
        {640, 120, 640, 120}, {7, 900, 7, 900},     // wider and lower, narrower and higher
        {1, 1, 1, 1},         {90, 70, 65535, 65535}, // everything in one pixel; the largest size
    };
    for (const Stretch &c : cases) {
        std::vector<uint32_t> pixels(c.client_width * c.client_height, 0xdeadbeef);
        PaintTarget target = {pixels.data(),  c.client_width, c.client_height,
                              c.client_width, same_color,     nullptr};
        stretch_pixels(source.data(), 320, 320, 240, &target, 0, 0, c.device_width,
                       c.device_height);
        std::vector<std::vector<int>> columns(c.client_width);
        for (int x = 0; x < c.client_width && x < c.device_width; ++x) {
            columns[x] = sources_of(x, 320, c.device_width);
        }
        int wrong = 0;
        for (int y = 0; y < c.client_height; ++y) {
            const std::vector<int> rows =
                y < c.device_height ? sources_of(y, 240, c.device_height) : std::vector<int>{};
            for (int x = 0; x < c.client_width; ++x) {
                uint32_t expected = 0xdeadbeef;
                if (x < c.device_width && y < c.device_height) {
                    expected = 0xFFFFFFFF;
                    for (int sy : rows) {
                        for (int sx : columns[x]) {
                            expected &= source[sy * 320 + sx];
                        }
                    }
                }
                wrong += pixels[y * c.client_width + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.client_width << "x" << c.client_height << " stretched to "
                            << c.device_width << "x" << c.device_height;
    }
}

// At twice the size every source pixel becomes a 2 x 2 block, as the desktop
// test's photograph of a 640 x 480 window expects.
TEST(StretchPixels, TwiceTheSizeDoublesEveryPixel) {
    std::vector<COLORREF> source(320 * 240);
    for (int p = 0; p < 320 * 240; ++p) {
        source[p] = static_cast<COLORREF>(p);
    }
    std::vector<uint32_t> pixels(640 * 480);
    PaintTarget target = {pixels.data(), 640, 480, 640, same_color, nullptr};
    stretch_pixels(source.data(), 320, 320, 240, &target, 0, 0, 640, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            wrong += pixels[y * 640 + x] != static_cast<uint32_t>(y / 2 * 320 + x / 2);
        }
    }
    EXPECT_EQ(wrong, 0);
}
