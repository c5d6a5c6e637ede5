// The application shell: the entry function, the main window with its display
// surface, the frame tick, and the keyboard and mouse bindings with the
// coordinates report. Built against the Win32 API by its own names: the real
// <windows.h> on Windows, our own layer in winapi/ elsewhere.
#pragma once

#include <windows.h>

#include <cstddef>

#include "view/view.h"

// The class name and the window title.
extern const char window_title[];

constexpr UINT_PTR tick_timer_id = 1;
constexpr UINT tick_interval_ms = 120;

// Outer size of the main window (borders and caption included), set at every WM_SIZE.
extern int window_width;
extern int window_height;
// The 320 x 240 display surface the tick draws into and painting copies from.
extern HBITMAP frame_bitmap;
extern HDC frame_dc;
// Show the Julia frame instead of the Mandelbrot frame.
extern int show_julia;

// Everything back to what a fresh process starts from (view state and the
// shell's flag and size), except the frames, the frame size and the display
// surface, which exist once per process.
void restore_program_start();

// What WinMain does before its message loop: registers the window class
// (unless an earlier instance did), creates the main window, which runs
// WM_CREATE, and shows it, which sends the first WM_SIZE. Returns
// 0 when the class cannot be registered, else 1 with the window (null when
// it could not be created).
int open_main_window(HINSTANCE instance, HINSTANCE previous_instance, int show_command,
                     HWND *window);

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void frame_tick(HWND window);
void quit_app(HWND window);

// Copies the 320 x 240 frame into the display surface, low 8 bits per channel.
void transfer_frame(RgbFrame frame);

// The key table: virtual-key codes 27 .. 90, indexed by code - 27.
struct KeyBinding {
    void (*action)(HWND window); // null: the key has no binding
    int runs_tick;
};
constexpr int key_table_first = 27;
constexpr int key_table_size = 64;
extern const KeyBinding key_table[key_table_size];

// The binding of a key code, or null when the code is unbound or outside the table.
const KeyBinding *find_key_binding(WPARAM code);
// Runs the key's action; returns whether the frame tick runs afterwards.
int on_key_down(HWND window, WPARAM code);

// The frame position of a left click at lparam for the given outer window
// size. Returns 0, leaving x and y alone, when the position cannot be
// computed (a window size of 0 before the first WM_SIZE).
int click_position(LPARAM lparam, int width, int height, double *x, double *y);
void on_left_button(LPARAM lparam);
void on_right_button();

// The coordinates report: the text buffer holds 360 characters, the
// terminating null included.
constexpr int coordinates_text_size = 360;
// Formats the report of `shown` and `goal` into text (size bytes); a text that
// would not fit is cut after size - 1 characters. Returns the length written.
int format_coordinates(ViewRect shown, ViewRect goal, char *text, size_t size);
void show_coordinates(HWND window);
