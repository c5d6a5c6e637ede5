// The deep explorer's window, "Zephyrquill Deep": the picture at the
// screen's own resolution, moved by the mouse and the keys, rendered off the
// window's thread. zephyrquill-deep with no command opens it.
#pragma once

// Opens the window at the location in `path` (a location file or a PNG it
// saved), or at the whole set when path is null, and runs it until it is
// closed. Returns the program's status: 0 when closed, 1 without a display,
// 2 when the file cannot be read.
int run_deep_window(const char *path);
