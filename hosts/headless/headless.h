// The headless host: the program's messages come from a script on
// standard input, and what it shows is written to files on request.
#pragma once

#include "winapi/host.h"

#include <cstdio>

// Reads script lines until one of them has posted a message, or the script
// has ended (which posts WM_CLOSE, as closing the window does).
void run_script_until_message();

// The commands that send no message.
void print_state();
// Writes the surface (values null) or a count frame to the file whole or not
// at all: PNG when the name ends in ".png" (in any case), otherwise PPM for
// the surface and PGM for the counts. Returns 0, or the error number of what
// failed.
int write_picture_file(const char *path, const int16_t *values);

// The large picture of the frame on show, width x height, to the file whole
// or not at all: PNG (8-bit RGB) for a ".png" name in any case, else PPM.
// Returns 0, or the error number of what failed.
int write_poster_file(const char *path, int width, int height);
