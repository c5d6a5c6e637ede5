// The commands of zephyrquill-deep beside render, each given its own
// arguments (argv[0] is the command's name); each returns the status.
#pragma once

int fly_command(int argc, char **argv);
int video_command(int argc, char **argv);
// No command: the window (its options, then its file); argv[0] is the program.
int window_command(int argc, char **argv);
