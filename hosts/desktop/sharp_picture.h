// --sharp: after every tick the window shows the large picture of the frame
// on show at the window's outer size, from the client area's top left, as
// the classic picture is stretched: the same framing, more detail.
#pragma once

#include "hosts/common/command_line.h"

#include <SDL.h>

extern const CommandLineOption sharp_option;

// Whether --sharp was given.
int sharp_picture_on();

// Draws the sharp picture over what painting drew into the surface
// (32-bit XRGB), clipped to it; rendered again only when the frame or the
// outer size has changed since the last call. Leaves the surface as it is
// when the outer size is not one a large picture can have.
void draw_sharp_picture(SDL_Surface *surface);
