// Back and Forward, a pasted location read, and the saved pictures' names.
#include "hosts/deep-desktop/places.h"

#include "deep/location_file.h"

#include <ctime>
#include <sys/stat.h>

// Keeps two stacks of locations, the newest entry last, and turns pasted text into a location and
// a time into a free file name. A step back or forward pushes the current place on one stack and
// pops the new one from the other, so a step loses no place.
void places_leave(Places *places, const DeepLocation &here) {
    places->back.push_back(here);
    places->forward.clear();
}

static bool step(std::vector<DeepLocation> *from, std::vector<DeepLocation> *to,
                 DeepLocation *here) {
    if (from->empty()) {
        return false;
    }
    to->push_back(*here);
    *here = from->back();
    from->pop_back();
    return true;
}

bool places_back(Places *places, DeepLocation *here) {
    return step(&places->back, &places->forward, here);
}

bool places_forward(Places *places, DeepLocation *here) {
    return step(&places->forward, &places->back, here);
}

// Read into a local and then checked for its values, so *location is untouched when either fails.
bool pasted_location(const std::string &text, DeepLocation *location, std::string *problem) {
    DeepLocation read;
    if (!deep_location_read(text, &read, problem)) {
        return false;
    }
    *problem = deep_location_problem(read);
    if (!problem->empty()) {
        return false;
    }
    *location = read;
    return true;
}

std::string saved_picture_name(const std::string &folder, long long when, const char *stem) {
    const std::time_t time = static_cast<std::time_t>(when);
    std::tm local = {};
    localtime_r(&time, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/" + stem + stamp;
    std::string name = base + ".png";
    struct stat info;
    // Takes the first free name: with base.png and base-2.png present, the loop ends at
    // base-3.png.
    for (int n = 2; stat(name.c_str(), &info) == 0; ++n) {
        name = base + "-" + std::to_string(n) + ".png";
    }
    return name;
}
