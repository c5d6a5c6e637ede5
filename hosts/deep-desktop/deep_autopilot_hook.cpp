// Space in the window: the deep autopilot flies the view, one step a frame
// while it glides; where it looks, it waits for the full picture of its
// place, which the render thread makes while the window goes on answering.
#include "hosts/deep-desktop/deep_autopilot_hook.h"

#include "hosts/deep-desktop/window_state.h"

std::string deep_autopilot_toggle(DeepWindow *w) {
    if (deep_autopilot_stop(w)) {
        return "autopilot off";
    }
    std::string problem;
    if (!deep_autopilot_start(w->location, w->options.seed, &w->flight, &problem)) {
        return "the autopilot cannot start here: " + problem;
    }
    w->flying = true;
    // The flight's own place and iterations from here on: the first step
    // reads the picture of exactly that.
    go_to(w, deep_autopilot_location(w->flight), false);
    return "autopilot on";
}

bool deep_autopilot_stop(DeepWindow *w) {
    const bool flew = w->flying;
    w->flying = false;
    return flew;
}

namespace {

// Takes one step; true when the flight goes on.
bool step_to(DeepWindow *w, const uint32_t *counts, int width, int height) {
    go_to(w, deep_autopilot_step(&w->flight, counts, width, height), false);
    if (w->options.steps != 0 && w->flight.steps >= w->options.steps) {
        w->flying = false;
        say(w, "autopilot off after " + std::to_string(w->flight.steps) + " steps");
        return false;
    }
    return true;
}

} // namespace

bool deep_autopilot_fly(DeepWindow *w) {
    if (!w->flying) {
        return false;
    }
    if (!deep_autopilot_wants_picture(w->flight)) {
        return step_to(w, nullptr, 0, 0);
    }
    const ViewPicture &picture = w->full;
    if (picture.serial != w->serial || picture.counts.empty()) {
        return false; // take_pictures wakes the window when it arrives
    }
    return step_to(w, picture.counts.data(), picture.width, picture.height) &&
           !deep_autopilot_wants_picture(w->flight);
}
