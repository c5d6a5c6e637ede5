// The window of the hosts that show nothing (headless, quiet, fuzz): its
// outer size is its client size and whatever the host last set, its clock
// stands still and painting draws nowhere. Each such host provides only
// host_wait_input, MessageBoxA and Sleep.
#pragma once

extern int screenless_width;
extern int screenless_height;
// 1: the window is created with a client size of 0, as a click that comes
// before any size message would see it (the fuzz host's choice).
extern int screenless_created_empty;
