// A picture's size as the deep program's options give it: "WxH".
#pragma once

// "WxH", each side 1 .. 16384 in digits only; false, leaving the sides
// alone, for anything else.
bool deep_picture_size_parse(const char *text, int *width, int *height);
