// Window classes and the one window: creation runs WM_CREATE before it
// returns, the first show sends the first WM_SIZE, every later size change
// sends one at once, and closing goes through DestroyWindow to WM_DESTROY.
#include "winapi/host.h"

#include <cstring>

struct HWND__ {
    WNDPROC procedure;
    int exists;
    int visible;
};

struct HICON__ {
    int id;
};

struct HBRUSH__ {
    COLORREF color;
};

struct HINSTANCE__ {
    int unused;
};

constexpr int class_capacity = 8;
constexpr int class_name_capacity = 64;

static WNDCLASSA classes[class_capacity];
static char class_names[class_capacity][class_name_capacity];
static int class_count = 0;

static HWND__ the_window = {NULL, 0, 0};
static HICON__ stock_icon = {32512};
static HBRUSH__ white_brush = {0x00FFFFFF};
static HINSTANCE__ the_module = {0};

HWND main_window() {
    return &the_window;
}

WNDPROC window_procedure() {
    return the_window.procedure;
}

int window_exists() {
    return the_window.exists;
}

HINSTANCE module_instance() {
    return &the_module;
}

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR) {
    return &stock_icon;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR) {
    return &stock_icon;
}

HGDIOBJ WINAPI GetStockObject(int object) {
    return object == WHITE_BRUSH ? &white_brush : NULL;
}

static const WNDCLASSA *find_class(LPCSTR name) {
    for (int i = 0; i < class_count; ++i) {
        if (std::strcmp(class_names[i], name) == 0) {
            return &classes[i];
        }
    }
    return NULL;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA *window_class) {
    if (window_class == NULL || window_class->lpszClassName == NULL ||
        window_class->lpfnWndProc == NULL || class_count == class_capacity ||
        std::strlen(window_class->lpszClassName) >= class_name_capacity ||
        find_class(window_class->lpszClassName) != NULL) {
        return 0;
    }
    classes[class_count] = *window_class;
    std::strcpy(class_names[class_count], window_class->lpszClassName);
    classes[class_count].lpszClassName = class_names[class_count];
    ++class_count;
    return static_cast<ATOM>(0xC000 + class_count);
}

static LPARAM client_size_lparam() {
    // WM_SIZE carries the client size, as on Windows.
    int width;
    int height;
    host_client_size(&width, &height);
    return MAKELPARAM(width, height);
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR class_name, LPCSTR window_name, DWORD, int x, int y,
                            int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
    const WNDCLASSA *window_class = class_name != NULL ? find_class(class_name) : NULL;
    if (window_class == NULL || the_window.exists) {
        return NULL;
    }
    host_create_window(window_name != NULL ? window_name : "", x, y, width, height);
    the_window.procedure = window_class->lpfnWndProc;
    the_window.exists = 1;
    the_window.visible = 0;
    // No WM_SIZE yet: the window is created hidden, and its first size
    // message comes when it is first shown.
    if (the_window.procedure(&the_window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(&the_window);
        return NULL;
    }
    return &the_window;
}

// Returns whether the window was visible before; the show command is not
// examined, the program shows its window once. Showing the hidden window
// gives it its final outer size, makes its client area invalid and sends the
// first WM_SIZE, which already sees that size through GetWindowRect.
BOOL WINAPI ShowWindow(HWND window, int) {
    if (window != &the_window || !the_window.exists) {
        return FALSE;
    }
    if (the_window.visible) {
        return TRUE;
    }
    host_show_window();
    the_window.visible = 1;
    InvalidateRect(window, NULL, TRUE);
    send_size_message();
    return FALSE;
}

// Paints at once, past the queue, when something is invalid.
BOOL WINAPI UpdateWindow(HWND window) {
    if (window != &the_window || !the_window.exists) {
        return FALSE;
    }
    if (paint_is_pending()) {
        the_window.procedure(&the_window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL WINAPI DestroyWindow(HWND window) {
    if (window != &the_window || !the_window.exists) {
        return FALSE;
    }
    the_window.procedure(&the_window, WM_DESTROY, 0, 0);
    the_window.exists = 0;
    the_window.visible = 0;
    stop_all_timers();
    validate_window();
    host_destroy_window();
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    if (window != &the_window || !the_window.exists || rect == NULL) {
        return FALSE;
    }
    *rect = host_window_rect();
    return TRUE;
}

// A size change is sent, not queued: the window procedure sees it at once.
void send_size_message() {
    if (the_window.exists) {
        MSG msg = {};
        msg.hwnd = &the_window;
        msg.message = WM_SIZE;
        msg.wParam = SIZE_RESTORED;
        msg.lParam = client_size_lparam();
        msg.time = static_cast<DWORD>(host_now_ms());
        deliver_message(&msg);
    }
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM) {
    if (window != &the_window || !the_window.exists) {
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the window to close through the system command, at once.
        if (wparam == VK_F4) {
            the_window.procedure(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        // Only the close command is ever sent; the low four bits are the system's.
        if ((wparam & 0xFFF0) == SC_CLOSE) {
            the_window.procedure(window, WM_CLOSE, 0, 0);
        }
        return 0;
    default:
        return 0;
    }
}

static int reported_client_width = 0;
static int reported_client_height = 0;

void remember_client_size(int width, int height) {
    reported_client_width = width;
    reported_client_height = height;
}

void remembered_client_size(int *width, int *height) {
    *width = reported_client_width;
    *height = reported_client_height;
}

int report_client_size(int width, int height) {
    if (!the_window.exists ||
        (width == reported_client_width && height == reported_client_height)) {
        return 0;
    }
    remember_client_size(width, height);
    send_size_message();
    return 1;
}
