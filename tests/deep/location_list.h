// The test locations, read from a list of "key value" blocks (locations.txt)
// so that the tests, the comparison script and the reports share one table.
#pragma once

#include "tests/deep/direct_render.h"

#include <ostream>
#include <string>
#include <vector>

namespace zq_deep_check {

struct NamedLocation {
    std::string name;
    std::string source;
    // What the engine still gets wrong there; such locations are listed so
    // the fault is seen, and their comparison is disabled until it is mended.
    std::string fault;
    DirectLocation location;
};

// Every block of the list; a block missing a key or with a bad value throws
// std::runtime_error naming it.
std::vector<NamedLocation> read_location_list(const std::string &path);

// Test names and messages show a location by its name.
void PrintTo(const NamedLocation &location, std::ostream *out);

} // namespace zq_deep_check
