// Until the deep autopilot is part of the program, Space says so.
#include "hosts/deep-desktop/deep_autopilot_hook.h"

std::string deep_autopilot_toggle(DeepWindow *) {
    return "the autopilot is not in this version yet";
}
