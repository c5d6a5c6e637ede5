// The recording stand-in for the Windows services (see fake_winapi.h).
#include "tests/shell/fake_winapi.h"

#include <cstdio>

// Replaces the Windows functions the shell calls with versions that log a line of text and return
// fixed handles or results. Tests set the result variables, drive the shell, then compare
// fake_calls, whose order is the order of the calls. Window creation and the first show call back
// into the registered procedure, so the shell's own calls appear nested after the entry that
// caused them. The state is global, and fake_reset puts the log, the timer flags, the pixel count
// and the settable results back between tests.
std::vector<std::string> fake_calls;
int fake_timer_armed = 0;
int fake_timer_armed_in_box = 0;
std::string fake_box_text;
COLORREF fake_surface[320 * 240];
long fake_pixel_count = 0;
RECT fake_window_rect = {0, 0, 320, 240};
ATOM fake_register_result = 1;
WNDCLASSA fake_registered_class;
LRESULT fake_default_result = 0;

// Only the addresses matter: each serves as a handle that can be told apart from the others, and
// nothing reads the integers. The logging functions compare handles with these and write 1 for the
// expected one and 0 for another, which keeps addresses out of the expected text.
static int dummy_objects[8];
// Set by RegisterClassA and called by CreateWindowExA and ShowWindow, so a class must be
// registered before either of them runs.
static WNDPROC registered_procedure = NULL;

HWND fake_window() {
    return reinterpret_cast<HWND>(&dummy_objects[0]);
}

static HDC fake_window_dc() {
    return reinterpret_cast<HDC>(&dummy_objects[1]);
}

static HDC fake_memory_dc() {
    return reinterpret_cast<HDC>(&dummy_objects[2]);
}

static HDC fake_paint_dc() {
    return reinterpret_cast<HDC>(&dummy_objects[3]);
}

static HBITMAP fake_bitmap() {
    return reinterpret_cast<HBITMAP>(&dummy_objects[4]);
}

// The surface and the registered class keep their last content; a test that reads them must first
// cause them to be written.
void fake_reset() {
    fake_calls.clear();
    fake_timer_armed = 0;
    fake_timer_armed_in_box = 0;
    fake_box_text.clear();
    fake_pixel_count = 0;
    fake_window_rect = RECT{0, 0, 320, 240};
    fake_register_result = 1;
    fake_default_result = 0;
}

// The values are passed as long, so a format may use only %ld or %lx, up to four of them; values
// the format does not name are ignored.
static void log_call(const char *format, long a = 0, long b = 0, long c = 0, long d = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    fake_calls.push_back(text);
}

extern "C" {

HICON WINAPI LoadIconA(HINSTANCE, LPCSTR) {
    return reinterpret_cast<HICON>(&dummy_objects[5]);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR) {
    return reinterpret_cast<HCURSOR>(&dummy_objects[5]);
}

HGDIOBJ WINAPI GetStockObject(int) {
    return &dummy_objects[6];
}

ATOM WINAPI RegisterClassA(const WNDCLASSA *window_class) {
    log_call("RegisterClassA");
    // The structure is copied, but its strings are still the caller's and must outlive the test's
    // look at them.
    fake_registered_class = *window_class;
    registered_procedure = window_class->lpfnWndProc;
    return fake_register_result;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD style, int x, int y, int width, int height,
                            HWND, HMENU, HINSTANCE, LPVOID) {
    // The position is logged as 1 when both coordinates are CW_USEDEFAULT, so "cf0000 1 320 240"
    // reads as style, default position, width and height.
    log_call("CreateWindowExA %lx %ld %ld %ld", static_cast<long>(style),
             x == CW_USEDEFAULT && y == CW_USEDEFAULT ? 1L : 0L, width, height);
    // As in Windows, WM_CREATE is handled before the call returns, so the shell cannot yet have
    // the returned handle.
    registered_procedure(fake_window(), WM_CREATE, 0, 0);
    return fake_window();
}

// The first show of the hidden window sends the first WM_SIZE.
BOOL WINAPI ShowWindow(HWND, int) {
    log_call("ShowWindow");
    // The size parameters are zero; the shell gets its numbers from GetWindowRect.
    registered_procedure(fake_window(), WM_SIZE, 0, 0);
    return FALSE;
}

BOOL WINAPI UpdateWindow(HWND) {
    log_call("UpdateWindow");
    return TRUE;
}

BOOL WINAPI DestroyWindow(HWND) {
    log_call("DestroyWindow");
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND, LPRECT rect) {
    log_call("GetWindowRect");
    *rect = fake_window_rect;
    return TRUE;
}

// The loop ends at once with exit code 0.
BOOL WINAPI GetMessageA(LPMSG msg, HWND, UINT, UINT) {
    log_call("GetMessageA");
    *msg = MSG{};
    msg->message = WM_QUIT;
    return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG *) {
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG *) {
    return 0;
}

LRESULT WINAPI DefWindowProcA(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    log_call("DefWindowProcA %ld %ld %ld", static_cast<long>(message), static_cast<long>(wparam),
             static_cast<long>(lparam));
    return fake_default_result;
}

void WINAPI PostQuitMessage(int exit_code) {
    log_call("PostQuitMessage %ld", exit_code);
}

UINT_PTR WINAPI SetTimer(HWND, UINT_PTR id, UINT elapse_ms, TIMERPROC timer_proc) {
    log_call("SetTimer %ld %ld %ld", static_cast<long>(id), static_cast<long>(elapse_ms),
             timer_proc == NULL ? 0L : 1L);
    // One flag stands for the timer whatever its identifier. In the log, "SetTimer 1 120 0" means
    // identifier 1, 120 ms and no callback.
    fake_timer_armed = 1;
    return id;
}

BOOL WINAPI KillTimer(HWND, UINT_PTR id) {
    log_call("KillTimer %ld", static_cast<long>(id));
    fake_timer_armed = 0;
    return TRUE;
}

HDC WINAPI GetDC(HWND) {
    log_call("GetDC");
    return fake_window_dc();
}

int WINAPI ReleaseDC(HWND, HDC) {
    log_call("ReleaseDC");
    return 1;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    log_call("CreateCompatibleBitmap %ld %ld %ld", dc == fake_window_dc() ? 1L : 0L, width, height);
    return fake_bitmap();
}

HDC WINAPI CreateCompatibleDC(HDC dc) {
    log_call("CreateCompatibleDC %ld", dc == fake_window_dc() ? 1L : 0L);
    return fake_memory_dc();
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    log_call("SelectObject %ld %ld", dc == fake_memory_dc() ? 1L : 0L,
             object == fake_bitmap() ? 1L : 0L);
    return NULL;
}

BOOL WINAPI SetPixelV(HDC dc, int x, int y, COLORREF color) {
    // A full frame is 76800 calls, so a run is kept as one entry; another call in between starts a
    // new entry.
    if (fake_calls.empty() || fake_calls.back() != "SetPixelV") {
        fake_calls.push_back("SetPixelV");
    }
    // Counted before the checks, so a pixel that is refused for its context or position still
    // shows in the total.
    ++fake_pixel_count;
    if (dc != fake_memory_dc() || x < 0 || y < 0 || x >= 320 || y >= 240) {
        return FALSE;
    }
    // Rows follow one another from the top: x = 5, y = 7 is stored at 7 * 320 + 5 = 2245.
    fake_surface[y * 320 + x] = color;
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND, const RECT *rect, BOOL erase) {
    log_call("InvalidateRect %ld %ld", rect == NULL ? 0L : 1L, static_cast<long>(erase));
    return TRUE;
}

HDC WINAPI BeginPaint(HWND, LPPAINTSTRUCT paint) {
    log_call("BeginPaint");
    *paint = PAINTSTRUCT{};
    // The context is given both ways, so the shell may draw with the returned handle or the one in
    // the structure.
    paint->hdc = fake_paint_dc();
    return fake_paint_dc();
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT *) {
    log_call("EndPaint");
    return TRUE;
}

int WINAPI SetMapMode(HDC dc, int mode) {
    log_call("SetMapMode %ld %ld", dc == fake_paint_dc() ? 1L : 0L, mode);
    return MM_TEXT;
}

BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE) {
    log_call("SetWindowExtEx %ld %ld %ld", dc == fake_paint_dc() ? 1L : 0L, x, y);
    return TRUE;
}

BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE) {
    log_call("SetViewportExtEx %ld %ld %ld", dc == fake_paint_dc() ? 1L : 0L, x, y);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                   int source_y, DWORD rop) {
    // Formatted here because the nine values are more than log_call takes.
    char text[200];
    std::snprintf(text, sizeof text, "BitBlt %d %d %d %d %d %d %d %d %lx", dest == fake_paint_dc(),
                  x, y, width, height, source == fake_memory_dc(), source_x, source_y,
                  static_cast<unsigned long>(rop));
    fake_calls.push_back(text);
    return TRUE;
}

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    log_call("MessageBoxA %ld", static_cast<long>(type));
    // log_call takes numbers only, so the caption is added to the entry it has just pushed.
    fake_calls.back() += std::string(" ") + caption;
    fake_box_text = text;
    // Sampled during the call, since the shell arms the timer again after the box closes and the
    // final flag could not show that it was stopped.
    fake_timer_armed_in_box = fake_timer_armed;
    return IDOK;
}

// Returns at once, so the tests do not wait.
void WINAPI Sleep(DWORD milliseconds) {
    log_call("Sleep %ld", static_cast<long>(milliseconds));
}
}
