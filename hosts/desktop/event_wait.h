// Waiting for SDL's events without SDL's own wait.
#pragma once

#include <SDL.h>

// As SDL_WaitEventTimeout: 1 with the next event, 0 when none came within
// timeout_ms (or a signal cut the wait short).
int wait_for_event(SDL_Event *event, int timeout_ms);
