// Space in the window: where the deep autopilot plugs in. It gets the window
// (its location, size and view moves in window_state.h: go_to, zoom_view,
// pan_view) and says in a few words what it did, for the status line.
#pragma once

#include <string>

struct DeepWindow;

// Starts the autopilot, or stops it when it flies.
std::string deep_autopilot_toggle(DeepWindow *w);
