// SDL's own message box: the last resort when ours cannot be shown.
#pragma once

// Shows SDL's box until dismissed; where it cannot be shown either, says so
// on standard error together with the caption and the text.
void show_sdl_box(const char *caption, const char *text);
