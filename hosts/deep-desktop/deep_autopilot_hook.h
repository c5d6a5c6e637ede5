// Space in the window: where the deep autopilot (deep-autopilot/) plugs in.
// It gets the window (window_state.h): its location and drawable size, and
// in w->full, once w->full.serial == w->serial, the full picture of that
// location with its counts (ViewPicture::counts), which
// deep_autopilot_step reads; take_pictures (window_view.cpp) is where a
// finished picture arrives, and go_to(w, next, false) moves the view to the
// step's location without making it a place to go back to. It says in a
// few words what it did, for the status line.
#pragma once

#include <string>

struct DeepWindow;

// Starts the autopilot, or stops it when it flies.
std::string deep_autopilot_toggle(DeepWindow *w);
