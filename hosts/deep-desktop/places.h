// The places the window has shown, for Back and Forward as a browser has
// them: going somewhere new keeps where it was and forgets what was ahead.
#pragma once

#include "deep/deep_location.h"

#include <string>
#include <vector>

struct Places {
    std::vector<DeepLocation> back;
    std::vector<DeepLocation> forward;
};

// Leaving `here` for somewhere new.
void places_leave(Places *places, const DeepLocation &here);

// The place behind (or ahead of) `here`, which is kept for the way back;
// false, with nothing changed, when there is none.
bool places_back(Places *places, DeepLocation *here);
bool places_forward(Places *places, DeepLocation *here);

// The location in a pasted text (anything a location file holds); false
// with what is wrong in *problem.
bool pasted_location(const std::string &text, DeepLocation *location, std::string *problem);

// The name a saved picture gets in `folder`: zephyrquill-deep-YYYYMMDD-HHMMSS.png
// at local time `when` (a poster's: zephyrquill-deep-poster-...), with -2,
// -3 ... when that name is taken.
std::string saved_picture_name(const std::string &folder, long long when,
                               const char *stem = "zephyrquill-deep-");
