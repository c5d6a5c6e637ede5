// The location a deep picture was rendered at, carried in its PNG file as a
// tEXt chunk (keyword "zephyrquill-deep location", the location as TOML), so
// that the picture opens again at its place.
#pragma once

#include <string>

extern const char png_location_keyword[];

// Puts a tEXt chunk with the text after the PNG's header chunk. False when
// the bytes are not a PNG.
bool png_add_text(std::string *png, const char *keyword, const std::string &text);

// True for the bytes of a PNG file.
bool png_signature_at(const std::string &bytes);

// The text of the first tEXt chunk with the keyword; false when none.
bool png_find_text(const std::string &png, const char *keyword, std::string *text);
