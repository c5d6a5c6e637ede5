// The desktop host: a real window through SDL2.
#pragma once

#include "winapi/host.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

extern SDL_Window *desktop_window;

// Gives the window the program's icon.
void set_window_icon(SDL_Window *window);
// Turns SDL's events into the window's messages.
void post_event_messages(const SDL_Event *event);
// Copies the last painted picture to the window again.
void present_last_picture();

// While a modal box is open: a main-window event that still acts (exposure
// re-presents the picture, a size change waits for the box to close); input
// does not come here, it is dropped.
void hold_main_window_event(const SDL_Event *event);
// After a modal box: input that arrived for the main window meanwhile is
// dropped; a size change that waited is sent from the message loop.
void release_main_window();

// The Windows virtual-key code of a key, 0 for a key Windows has no code for.
// Letters, digits and punctuation follow the keyboard layout, as on Windows;
// keys that give no such character are taken by their position.
int virtual_key(SDL_Keycode key, SDL_Scancode scancode);
// An SDL key press as Windows sees it (code 0 for a key without a code).
KeyPress key_press(const SDL_KeyboardEvent *key);
// The lparam of its key message.
LPARAM key_lparam(const SDL_KeyboardEvent *key);
