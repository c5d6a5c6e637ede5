#include "tests/deep/location_list.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace zq_deep_check {
namespace {

void finish(std::vector<NamedLocation> &list, const std::string &path) {
    if (list.empty())
        return;
    const NamedLocation &last = list.back();
    const DirectLocation &l = last.location;
    if (l.re.empty() || l.im.empty() || l.zoom.empty() || l.iterations == 0 || l.width == 0)
        throw std::runtime_error(path + ": location " + last.name + " is incomplete");
}

} // namespace

std::vector<NamedLocation> read_location_list(const std::string &path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<NamedLocation> list;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "name") {
            finish(list, path);
            list.push_back({value, "", "", {}});
            continue;
        }
        if (list.empty())
            throw std::runtime_error(path + ": " + key + " before the first name");
        DirectLocation &l = list.back().location;
        if (key == "source")
            list.back().source = value;
        else if (key == "fault")
            list.back().fault = value;
        else if (key == "re")
            l.re = value;
        else if (key == "im")
            l.im = value;
        else if (key == "zoom")
            l.zoom = value;
        else if (key == "iterations")
            l.iterations = static_cast<std::uint32_t>(std::stoul(value));
        else if (key == "size" && std::sscanf(value.c_str(), "%dx%d", &l.width, &l.height) == 2)
            continue;
        else
            throw std::runtime_error(path + ": cannot read the line " + line);
    }
    finish(list, path);
    return list;
}

void PrintTo(const NamedLocation &location, std::ostream *out) {
    *out << location.name;
}

} // namespace zq_deep_check
