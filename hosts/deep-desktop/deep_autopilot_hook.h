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

// Starts the autopilot from the current view, or stops it when it flies.
// Every flight of the window starts from the seed of its options (1 unless
// --seed says otherwise): the same place, size and seed make the flight of
// `zephyrquill-deep fly --seed N --size WxH [--from FILE]`, step for step.
std::string deep_autopilot_toggle(DeepWindow *w);

// Ends the flight (a move by hand takes the view back); true if it flew.
bool deep_autopilot_stop(DeepWindow *w);

// One step of the flight when it is due: a glide at once, a look once the
// full picture of its place has arrived; never waits for a render. Ends the
// flight after the options' steps, when they are given. True while the
// flight glides, so the window comes back for the next frame.
bool deep_autopilot_fly(DeepWindow *w);
