// Opens the font find_box_font names, at the box's size.
#include "hosts/desktop/box_font.h"

#include "hosts/desktop/box_drawing.h"
#include "hosts/desktop/font_finder.h"

#include <cstdlib>

static TTF_Font *font = NULL;

TTF_Font *box_font(std::string *problem) {
    if (font != NULL) {
        return font;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        *problem = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return NULL;
    }
    const std::string path = find_box_font(std::getenv("ZEPHYRQUILL_BOX_FONT"), problem);
    if (path.empty()) {
        return NULL;
    }
    font = TTF_OpenFont(path.c_str(), box_font_size);
    if (font == NULL) {
        *problem = "cannot open the font " + path + ": " + TTF_GetError();
    }
    return font;
}

void close_box_font() {
    if (font != NULL) {
        TTF_CloseFont(font);
        font = NULL;
    }
    if (TTF_WasInit()) {
        TTF_Quit();
    }
}
