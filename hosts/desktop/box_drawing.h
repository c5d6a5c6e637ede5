// The coordinates box's picture: the text's lines on a white field over a
// grey strip with the OK button, drawn with one TrueType font. The box window
// and the tests draw it with this same code.
#pragma once

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

// The pixel size the box's text is drawn at.
constexpr int box_font_size = 13;

struct BoxLayout {
    std::vector<std::string> lines;
    int line_skip;
    int width;
    int height;
    SDL_Rect button;
};

// The text's lines: split at each "\n", a "\r" before it dropped.
std::vector<std::string> box_lines(const char *text);
// The first character of the UTF-8 text the font has no glyph for, as
// "U+XXXX", or "byte 0xHH" where the text is not UTF-8; "" when the font can
// draw all of it.
std::string unrenderable_character(TTF_Font *font, const char *text);
// Measures the text; 0 (SDL_GetError says why) when the font cannot.
int layout_box(TTF_Font *font, const char *text, BoxLayout *layout);
// The box's picture in a new surface (XRGB8888); null when SDL cannot make it.
SDL_Surface *draw_box(TTF_Font *font, const BoxLayout &layout);
int is_on_button(const BoxLayout &layout, int x, int y);
