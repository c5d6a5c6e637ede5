// What the parts of the Win32 probe share: the window's 320 x 240 surface and
// outer size, the names of the messages it logs, and the checks of how
// painting stretches the surface.
#pragma once

#include <windows.h>

extern HDC frame_dc;
extern int window_width;
extern int window_height;

// The message's WM_ name, or nullptr for one the probe does not name.
const char *message_name(UINT message);

// Which source column and row land on each window pixel after painting.
void print_stretch(HWND window);
// Fills the surface with random pixels, for print_block_check.
void fill_random_surface();
// Whether each window pixel is the AND of its block of random sources.
void print_block_check(HWND window);
