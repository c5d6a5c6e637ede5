// The message box as a window of our own: a second SDL window, modal over the
// main window, with the text drawn through SDL_ttf.
#pragma once

// Shows the box until Enter, Space, Esc, a click on OK or closing it ends it,
// or a quit signal arrives. Meanwhile input to the main window is dropped and
// its picture stands still, re-presented when exposed. Returns 0, with the
// reason on standard error, when the box cannot be shown.
int show_box_window(const char *caption, const char *text);
