// Window-manager hints SDL gives no call for.
#pragma once

#include <SDL.h>

// Marks a window that is not yet shown as a modal dialog (_NET_WM_STATE_MODAL
// and _NET_WM_WINDOW_TYPE_DIALOG) where it is an X11 window; elsewhere the
// modality SDL_SetWindowModalFor sets is all there is.
void mark_modal_dialog(SDL_Window *window);
