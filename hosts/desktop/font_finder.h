// Finds the TrueType font the coordinates box draws its text with.
#pragma once

#include <string>

// Where Debian's fonts-dejavu-core puts DejaVu Sans.
extern const char debian_box_font[];

// The font file: override_path when it is not null (the environment's
// ZEPHYRQUILL_BOX_FONT), else DejaVu Sans at Debian's place, else the file
// fontconfig matches for "DejaVu Sans" (a sans-serif font where that is
// missing). Returns the path, or an empty string with the reason in *problem.
std::string find_box_font(const char *override_path, std::string *problem);
