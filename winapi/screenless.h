// The window of the backends that show nothing (headless, quiet, fuzz): its
// outer size is its client size and whatever the backend last set, its clock
// stands still and painting draws nowhere. Each such backend supplies only
// host_create_window, host_wait_input, MessageBoxA and Sleep.
#pragma once

extern int screenless_width;
extern int screenless_height;
