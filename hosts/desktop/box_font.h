// The coordinates box's font, opened once and kept until the program ends.
#pragma once

#include <SDL_ttf.h>

#include <string>

// The opened font, or null with the reason in *problem (no font file, a file
// that is not a font). A failure is tried again on the next call.
TTF_Font *box_font(std::string *problem);
void close_box_font();
