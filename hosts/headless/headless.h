// The headless host: the program's messages come from a script on
// standard input, and what it shows is written to files on request.
#pragma once

#include "winapi/host.h"

#include <cstdio>
#include <string>

// Reads script lines until one of them has posted a message, or the script
// has ended (which posts WM_CLOSE, as closing the window does).
void run_script_until_message();
// Before the window is created: the script's first lines while they are
// `time` lines, so that they set the calendar time of the start-up.
void run_script_prologue();
// Runs the recording at path before the script on standard input. Returns 0
// with *problem when it cannot be opened.
int replay_recording(const char *path, std::string *problem);

// The commands that send no message.
void print_state();

// Flushes what was printed; a failed write ends the run with status 2 and a
// message on standard error.
void flush_standard_output();
// At the end of the run: flushes and closes standard output. Returns 0,
// with the message on standard error, when that failed.
int close_standard_output();
// Writes the surface (values null) or a count frame to the file whole or not
// at all: PNG when the name ends in ".png" (in any case), otherwise PPM for
// the surface and PGM for the counts. Returns 0, or the error number of what
// failed.
int write_picture_file(const char *path, const int16_t *values);

// The large picture of the frame on show, width x height, to the file whole
// or not at all: PNG (8-bit RGB) for a ".png" name in any case, else PPM.
// Returns 0, or the error number of what failed.
int write_poster_file(const char *path, int width, int height);

// --video: from now on every tick adds a frame of width x height to the video
// at path, at the encoder's quality (-1: its default). Returns 0 with
// *problem before anything runs when it cannot.
int start_video(const std::string &path, int width, int height, int fps, int quality,
                std::string *problem);
// At the end of the run: the frames still due, then the file under its name.
// Returns 0 with *problem when that failed.
int finish_video(std::string *problem);
