// SIGTERM, SIGINT and SIGHUP ask the desktop program to end: the handler only
// counts the signal, and the waits of the message loop, the box and Sleep look
// at the count often enough that the program ends within a fraction of a
// second, box open or not.
#pragma once

// Installs the handler; call before SDL_Init (SDL is told to install none).
void catch_quit_signals();
// Whether a signal has arrived that take_quit_signal has not yet taken.
int quit_signal_waiting();
void take_quit_signal();
// While a box runs a loop of its own that looks at nothing of ours, a signal
// ends the process at once with the status 128 + the signal's number.
void end_at_once_on_quit_signal(int at_once);
