// How painting stretches the 320 x 240 surface over the window: the rule the
// probe measures, and the read-backs that count what it does not explain.
#include "win32_probe.h"

#include <cstdio>

// The source index that painting puts on window pixel d when n source pixels
// stretch over m window pixels, as measured: enlarging samples at pixel
// centres, an exact tie going to the lower source pixel; shrinking combines
// every source pixel whose centre falls in window pixel d by bitwise AND (the
// default stretch mode, BLACKONWHITE). Sources are coded by their index.
static int expected_source(int d, int n, int m) {
    if (m >= n) {
        return ((2 * d + 1) * n - 1) / (2 * m);
    }
    int combined = -1;
    for (int s = 0; s < n; ++s) {
        if ((2 * s + 1) * m / (2 * n) == d) {
            combined &= s;
        }
    }
    return combined;
}

// Reads back which source column lands on each window column (and row on each
// row) after painting, and counts the pixels the rule above does not explain.
void print_stretch(HWND window) {
    RECT c;
    GetClientRect(window, &c);
    HDC dc = GetDC(window);
    std::printf("  stretch to outer %dx%d, client %ldx%ld\n", window_width, window_height, c.right,
                c.bottom);
    char line[8192];
    size_t used = 0;
    int unexplained = 0;
    for (int x = 0; x < c.right && used + 32 < sizeof line; ++x) {
        const COLORREF p = GetPixel(dc, x, 0);
        const int column = GetRValue(p) + 256 * GetGValue(p);
        used += std::snprintf(line + used, sizeof line - used, " %d", column);
        if (column != expected_source(x, 320, window_width)) {
            ++unexplained;
        }
    }
    std::printf("    columns:%s\n    columns unexplained: %d\n", line, unexplained);
    used = 0;
    unexplained = 0;
    for (int y = 0; y < c.bottom && used + 32 < sizeof line; ++y) {
        const int row = GetBValue(GetPixel(dc, 0, y));
        used += std::snprintf(line + used, sizeof line - used, " %d", row);
        if (row != expected_source(y, 240, window_height)) {
            ++unexplained;
        }
    }
    std::printf("    rows:%s\n    rows unexplained: %d\n", line, unexplained);
    ReleaseDC(window, dc);
}

// Pixels of a random surface (no pattern shared between columns and rows):
// whether both axes together AND the whole block of sources.
static COLORREF random_colors[240][320];

void fill_random_surface() {
    unsigned state = 2024;
    for (int row = 0; row < 240; ++row) {
        for (int column = 0; column < 320; ++column) {
            state = state * 1103515245u + 12345u;
            random_colors[row][column] = (state >> 8) & 0x00FFFFFF;
            SetPixelV(frame_dc, column, row, random_colors[row][column]);
        }
    }
}

// The sources along one axis that window pixel d takes, by the rule above.
static int axis_sources(int d, int n, int m, int *first) {
    if (m >= n) {
        *first = ((2 * d + 1) * n - 1) / (2 * m);
        return 1;
    }
    int count = 0;
    *first = -1;
    for (int s = 0; s < n; ++s) {
        if ((2 * s + 1) * m / (2 * n) == d) {
            if (*first < 0) {
                *first = s;
            }
            ++count;
        }
    }
    return count;
}

// Reads the whole client area back through a DIB section and counts the
// pixels that are not the AND over their block of random sources.
void print_block_check(HWND window) {
    RECT c;
    GetClientRect(window, &c);
    const int width = c.right;
    const int height = c.bottom;
    HDC dc = GetDC(window);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP copy = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC copy_dc = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(copy_dc, copy);
    BitBlt(copy_dc, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const unsigned *pixels = static_cast<const unsigned *>(bits);
    int unexplained = 0;
    for (int y = 0; y < height && y < window_height; ++y) {
        int first_row;
        const int rows = axis_sources(y, 240, window_height, &first_row);
        for (int x = 0; x < width && x < window_width; ++x) {
            int first_column;
            const int columns = axis_sources(x, 320, window_width, &first_column);
            COLORREF expected = 0x00FFFFFF;
            for (int sy = first_row; sy < first_row + rows; ++sy) {
                for (int sx = first_column; sx < first_column + columns; ++sx) {
                    expected &= random_colors[sy][sx];
                }
            }
            const unsigned p = pixels[y * width + x]; // 0x00RRGGBB
            const COLORREF got = RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
            unexplained += got != expected;
        }
    }
    std::printf("  random surface over outer %dx%d, client %dx%d: %d pixels unexplained\n",
                window_width, window_height, width, height, unexplained);
    SelectObject(copy_dc, previous);
    DeleteDC(copy_dc);
    DeleteObject(copy);
    ReleaseDC(window, dc);
}
