// --sharp: the window shows the large picture of the frame on show at the
// window's outer size, from the client area's top left, as the classic
// picture is stretched: the same framing, more detail. It is rendered on the
// pool while the window goes on answering; a newer frame cancels an older
// render, and painting shows the latest finished picture.
#pragma once

#include "hosts/common/command_line.h"

#include <SDL.h>

extern const CommandLineOption sharp_option;

// Whether --sharp was given.
int sharp_picture_on();

// Asks for the sharp picture of the frame on show at the outer size (a new
// render when the frame or the size has changed) and draws the latest
// finished one over what painting drew into the surface (32-bit XRGB),
// clipped to it. Renders nothing itself.
void draw_sharp_picture(SDL_Surface *surface);

// Provided by the window (window.cpp): draws the latest sharp picture over
// the last painted picture and shows it, when a render has finished.
void show_finished_sharp_picture();
