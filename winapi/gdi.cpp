// Device contexts, the compatible bitmap and painting. A memory DC draws into
// its bitmap; a paint DC draws into the client area the backend hands out,
// with the logical-to-device mapping of its map mode.
#include "winapi_internal.h"

#include <cstdlib>

static HDC__ window_dc = {dc_window, NULL, MM_TEXT, 1, 1, 1, 1};
static HDC__ paint_dc = {dc_paint, NULL, MM_TEXT, 1, 1, 1, 1};
static PaintTarget paint_target = {};

HDC WINAPI GetDC(HWND window) {
    return window == main_window() && window_exists() ? &window_dc : NULL;
}

int WINAPI ReleaseDC(HWND, HDC dc) {
    return dc == &window_dc ? 1 : 0;
}

// Black at first, like a fresh bitmap on the screen.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (dc == NULL || width <= 0 || height <= 0) {
        return NULL;
    }
    COLORREF *pixels = static_cast<COLORREF *>(
        std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(COLORREF)));
    if (pixels == NULL) {
        return NULL;
    }
    return new HBITMAP__{width, height, pixels};
}

HDC WINAPI CreateCompatibleDC(HDC) {
    return new HDC__{dc_memory, NULL, MM_TEXT, 1, 1, 1, 1};
}

// Only bitmaps are selected into our DCs; the previous one is returned.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    if (dc == NULL || dc->kind != dc_memory || object == NULL) {
        return NULL;
    }
    HBITMAP previous = dc->bitmap;
    dc->bitmap = static_cast<HBITMAP>(object);
    return previous;
}

BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF color) {
    if (dc == NULL || dc->kind != dc_memory || dc->bitmap == NULL) {
        return FALSE;
    }
    HBITMAP bitmap = dc->bitmap;
    if (x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height) {
        return FALSE;
    }
    bitmap->pixels[y * bitmap->width + x] = color & 0x00FFFFFF;
    return TRUE;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (window != main_window() || !window_exists() || paint == NULL) {
        return NULL;
    }
    validate_window();
    paint_dc = HDC__{dc_paint, NULL, MM_TEXT, 1, 1, 1, 1};
    paint_target = host_begin_paint();
    *paint = PAINTSTRUCT{};
    paint->hdc = &paint_dc;
    paint->rcPaint.right = paint_target.width;
    paint->rcPaint.bottom = paint_target.height;
    return &paint_dc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT *) {
    if (window != main_window()) {
        return FALSE;
    }
    host_end_paint();
    paint_target = PaintTarget{};
    return TRUE;
}

int WINAPI SetMapMode(HDC dc, int mode) {
    if (dc == NULL || (mode != MM_TEXT && mode != MM_ANISOTROPIC)) {
        return 0;
    }
    const int previous = dc->map_mode;
    dc->map_mode = mode;
    if (mode == MM_TEXT) {
        dc->window_ext_x = dc->window_ext_y = dc->viewport_ext_x = dc->viewport_ext_y = 1;
    }
    return previous;
}

// Extents count only in MM_ANISOTROPIC, and are never zero.
static BOOL set_extents(HDC dc, int x, int y, LPSIZE previous, int *ext_x, int *ext_y) {
    if (dc == NULL || x == 0 || y == 0) {
        return FALSE;
    }
    if (previous != NULL) {
        previous->cx = *ext_x;
        previous->cy = *ext_y;
    }
    if (dc->map_mode == MM_ANISOTROPIC) {
        *ext_x = x;
        *ext_y = y;
    }
    return TRUE;
}

BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous) {
    return dc != NULL && set_extents(dc, x, y, previous, &dc->window_ext_x, &dc->window_ext_y);
}

BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous) {
    return dc != NULL && set_extents(dc, x, y, previous, &dc->viewport_ext_x, &dc->viewport_ext_y);
}

// Logical to device units along one axis; both origins stay at 0.
static long long to_device(long long logical, int viewport_ext, int window_ext) {
    return logical * viewport_ext / window_ext;
}

// Memory DC to the paint DC, the destination rectangle mapped to device
// pixels, so MM_ANISOTROPIC stretches the copy.
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                   int source_y, DWORD rop) {
    if (dest != &paint_dc || source == NULL || source->kind != dc_memory ||
        source->bitmap == NULL || rop != SRCCOPY || width <= 0 || height <= 0) {
        return FALSE;
    }
    const HBITMAP bitmap = source->bitmap;
    if (source_x < 0 || source_y < 0 || source_x + width > bitmap->width ||
        source_y + height > bitmap->height) {
        return FALSE;
    }
    const long long left = to_device(x, dest->viewport_ext_x, dest->window_ext_x);
    const long long top = to_device(y, dest->viewport_ext_y, dest->window_ext_y);
    const long long right =
        to_device(static_cast<long long>(x) + width, dest->viewport_ext_x, dest->window_ext_x);
    const long long bottom =
        to_device(static_cast<long long>(y) + height, dest->viewport_ext_y, dest->window_ext_y);
    if (right <= left || bottom <= top) {
        return TRUE; // mirrored copies are not needed by the program
    }
    const COLORREF *origin = bitmap->pixels + source_y * bitmap->width + source_x;
    stretch_pixels(origin, bitmap->width, width, height, &paint_target, static_cast<int>(left),
                   static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top));
    return TRUE;
}
