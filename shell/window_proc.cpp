// The main window's message procedure: eight messages, each with a small
// handler; the handlers that change the picture are followed by the frame tick.
#include "shell/shell.h"

#include "render/render.h"

// Set-up at window creation: the view state, a first Mandelbrot frame for the
// first autopilot step to search, the display surface and the tick timer.
static void on_create(HWND window) {
    view_init();
    render_mandel();

    HDC window_dc = GetDC(window);
    frame_bitmap = CreateCompatibleBitmap(window_dc, fixed_frame_width, fixed_frame_height);
    frame_dc = CreateCompatibleDC(window_dc);
    SelectObject(frame_dc, frame_bitmap);
    // Only needed to create the surface.
    ReleaseDC(window, window_dc);

    SetTimer(window, tick_timer_id, tick_interval_ms, NULL);
}

// Stores the outer size, not the client size: painting and the click
// conversion both work in it.
static void on_size(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    window_width = static_cast<int>(rect.right - rect.left);
    window_height = static_cast<int>(rect.bottom - rect.top);
}

// Stretches the 320 x 240 surface over the outer window size from the client
// area's top-left corner; what lies beyond the client area is clipped.
static void on_paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, fixed_frame_width, fixed_frame_height, NULL);
    SetViewportExtEx(dc, window_width, window_height, NULL);
    BitBlt(dc, 0, 0, fixed_frame_width, fixed_frame_height, frame_dc, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        on_create(window);
        break;
    case WM_DESTROY:
        quit_app(window);
        return 0;
    case WM_SIZE:
        on_size(window);
        break;
    case WM_PAINT:
        on_paint(window);
        return 0;
    case WM_KEYDOWN:
        if (on_key_down(window, wparam) == 0) {
            return 0;
        }
        break;
    case WM_TIMER: // any identifier
        break;
    case WM_LBUTTONDOWN:
        on_left_button(lparam);
        break;
    case WM_RBUTTONDOWN:
        on_right_button();
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
    // The messages that change the picture end in the frame tick.
    frame_tick(window);
    return 0;
}
