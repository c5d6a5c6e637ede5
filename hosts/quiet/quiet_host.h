// The quiet host of our Win32 layer: no input and no output, for measuring
// and inspecting the real window procedure and frame tick in-process.
#pragma once

#include <windows.h>

// Registers the program's window class and creates the window, which runs
// WM_CREATE (view_init, the first render, the surface, a tick) and the first
// WM_SIZE at its first show, as WinMain does. Creates it once; returns the
// window.
HWND quiet_window();
