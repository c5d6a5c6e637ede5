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

// Every flight of the window starts from this seed: the same place and the
// same Space make the same flight, as `zephyrquill-deep fly --seed 1` does.
constexpr unsigned deep_window_flight_seed = 1;

// Starts the autopilot from the current view, or stops it when it flies.
std::string deep_autopilot_toggle(DeepWindow *w);

// Ends the flight (a move by hand takes the view back); true if it flew.
bool deep_autopilot_stop(DeepWindow *w);

// One step of the flight when it is due: a glide at once, a look once the
// full picture of its place has arrived; never waits for a render. True
// while the flight glides, so the window comes back for the next frame.
bool deep_autopilot_fly(DeepWindow *w);
