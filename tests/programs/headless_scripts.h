// Pieces of the headless program's scripts and output that its tests share.
#pragma once

#include <string>
#include <vector>

// Manual mode at the home view: switch the autopilot off, ask for it again
// (no tick), and reset; the reset's tick consumes the request before moving.
inline const std::string manual_home = "key Space\nrclick 0 0\nkey Esc\n";

// The lines of a program's output, without their newlines.
inline std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
