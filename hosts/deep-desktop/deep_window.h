// The deep explorer's window, "Zephyrquill Deep": the picture at the
// screen's own resolution, moved by the mouse and the keys, rendered off the
// window's thread. zephyrquill-deep with no command opens it.
#pragma once

#include <cstdint>

// What the command line gives the window.
struct DeepWindowOptions {
    const char *path = nullptr; // a location file or a PNG it saved; null: the whole set
    // Every flight's seed; with seed_given, the autopilot flies from the start,
    // as `zephyrquill-deep fly --seed N --size WxH` does at the window's size,
    // and stops by itself after `steps` steps (0: never).
    uint32_t seed = 1;
    bool seed_given = false;
    uint64_t steps = 0;
    // The poster key's picture: its size (0: twice the window's) and its
    // supersampling.
    int poster_width = 0;
    int poster_height = 0;
    int supersample = 2;
};

// Opens the window at the options' location and runs it until it is
// closed. Returns the program's status: 0 when closed, 1 without a display,
// 2 when the file cannot be read.
int run_deep_window(const DeepWindowOptions &options);
