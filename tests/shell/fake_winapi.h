// A recording stand-in for the Windows services, for unit tests of the shell:
// every call the shell makes is logged in order (a run of SetPixelV calls as
// one entry), the timer's state is tracked and the surface is kept.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

extern std::vector<std::string> fake_calls;
extern int fake_timer_armed;
// Whether the timer was armed while the message box was open, and the text.
extern int fake_timer_armed_in_box;
extern std::string fake_box_text;
extern COLORREF fake_surface[320 * 240];
extern long fake_pixel_count;
// What GetWindowRect reports.
extern RECT fake_window_rect;
extern ATOM fake_register_result;
extern WNDCLASSA fake_registered_class;
extern LRESULT fake_default_result;

HWND fake_window();
void fake_reset();
