// Window-manager hints SDL gives no call for.
#pragma once

#include <SDL.h>

// Marks a window that is not yet shown as a modal dialog (_NET_WM_STATE_MODAL
// and _NET_WM_WINDOW_TYPE_DIALOG) where it is an X11 window; elsewhere the
// modality SDL_SetWindowModalFor sets is all there is.
void mark_modal_dialog(SDL_Window *window);
// Whether a window manager runs on the window's X11 display
// (_NET_SUPPORTING_WM_CHECK on the root window); 0 elsewhere.
int window_manager_runs(SDL_Window *window);
