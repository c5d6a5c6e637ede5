// The headless backend: the program's messages come from a script on
// standard input, and what it shows is written to files on request.
#pragma once

#include "../winapi_internal.h"

#include <cstdio>

// The outer window size; the headless window has no decorations.
extern int headless_width;
extern int headless_height;

// Reads script lines until one of them has posted a message, or the script
// has ended (which posts WM_CLOSE, as closing the window does).
void run_script_until_message();

// Program exit for a malformed line: names the line on standard error.
[[noreturn]] void script_error(int line, const char *what);

// The commands that send no message.
void print_state();
int write_surface(std::FILE *file);
int write_counts(std::FILE *file, const int16_t *values);
