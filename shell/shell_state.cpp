// The shell's program-wide variables.
#include "shell/shell.h"

#include "render/render.h"

const char window_title[] = "Zephyrquill 2a-3";

int window_width = 0;
int window_height = 0;
HBITMAP frame_bitmap = NULL;
HDC frame_dc = NULL;
int show_julia = 0;

void restore_program_start() {
    restore_initial_state();
    forget_last_frames();
    show_julia = 0;
    // With a zero size click_position has nothing to scale by, so it refuses clicks until the next
    // WM_SIZE.
    window_width = 0;
    window_height = 0;
}
