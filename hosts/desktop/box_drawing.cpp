// Lays out and draws the coordinates box in the manner of a Windows message
// box: text top left, OK at the right of a strip along the bottom.
#include "hosts/desktop/box_drawing.h"

#include <cstdio>

constexpr int text_margin_x = 24;
constexpr int text_margin_y = 20;
constexpr int minimum_width = 220;
constexpr int strip_height = 44;
constexpr int button_width = 88;
constexpr int button_height = 26;
constexpr int button_margin = 12;

std::vector<std::string> box_lines(const char *text) {
    std::vector<std::string> lines(1);
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            if (!lines.back().empty() && lines.back().back() == '\r') {
                lines.back().pop_back();
            }
            lines.emplace_back();
        } else {
            lines.back() += *c;
        }
    }
    return lines;
}

// The code point at text[*at], advancing *at past it; -1 for a byte that
// does not start a well-formed UTF-8 sequence.
static long next_code_point(const std::string &text, size_t *at) {
    const unsigned char lead = static_cast<unsigned char>(text[*at]);
    int length = lead < 0x80                   ? 1
                 : lead >= 0xC2 && lead < 0xE0 ? 2
                 : lead >= 0xE0 && lead < 0xF0 ? 3
                 : lead >= 0xF0 && lead < 0xF5 ? 4
                                               : 0;
    if (length == 0 || *at + length > text.size()) {
        return -1;
    }
    long code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[*at + i]);
        if ((next & 0xC0) != 0x80) {
            return -1;
        }
        code = code << 6 | (next & 0x3F);
    }
    static const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        return -1;
    }
    *at += length;
    return code;
}

std::string unrenderable_character(TTF_Font *font, const char *text) {
    for (const std::string &line : box_lines(text)) {
        for (size_t at = 0; at < line.size();) {
            const size_t start = at;
            const long code = next_code_point(line, &at);
            char name[32];
            if (code < 0) {
                std::snprintf(name, sizeof name, "byte 0x%02X",
                              static_cast<unsigned char>(line[start]));
                return name;
            }
            if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(code))) {
                std::snprintf(name, sizeof name, "U+%04lX", code);
                return name;
            }
        }
    }
    return "";
}

int layout_box(TTF_Font *font, const char *text, BoxLayout *layout) {
    layout->lines = box_lines(text);
    layout->line_skip = TTF_FontLineSkip(font);
    int text_width = 0;
    for (const std::string &line : layout->lines) {
        int width = 0;
        int height = 0;
        if (TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) {
            return 0;
        }
        text_width = width > text_width ? width : text_width;
    }
    const int width = text_width + 2 * text_margin_x;
    layout->width = width > minimum_width ? width : minimum_width;
    const int text_height = static_cast<int>(layout->lines.size()) * layout->line_skip;
    layout->height = text_height + 2 * text_margin_y + strip_height;
    layout->button = SDL_Rect{layout->width - button_margin - button_width,
                              layout->height - strip_height + (strip_height - button_height) / 2,
                              button_width, button_height};
    return 1;
}

// Draws a line of text with its top left corner at (x, y); an empty line
// draws nothing.
static int draw_text(TTF_Font *font, const std::string &text, SDL_Surface *target, int x, int y) {
    if (text.empty()) {
        return 1;
    }
    SDL_Surface *ink = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255});
    if (ink == NULL) {
        return 0;
    }
    SDL_Rect place = {x, y, ink->w, ink->h};
    const int drawn = SDL_BlitSurface(ink, NULL, target, &place) == 0;
    SDL_FreeSurface(ink);
    return drawn;
}

static void fill(SDL_Surface *surface, SDL_Rect rect, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, r, g, b));
}

SDL_Surface *draw_box(TTF_Font *font, const BoxLayout &layout) {
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                                          SDL_PIXELFORMAT_XRGB8888);
    if (surface == NULL) {
        return NULL;
    }
    fill(surface, SDL_Rect{0, 0, layout.width, layout.height}, 255, 255, 255);
    fill(surface, SDL_Rect{0, layout.height - strip_height, layout.width, strip_height}, 240, 240,
         240);
    // The default button: a blue frame around a grey face.
    const SDL_Rect &button = layout.button;
    fill(surface, button, 0, 120, 215);
    fill(surface, SDL_Rect{button.x + 2, button.y + 2, button.w - 4, button.h - 4}, 225, 225, 225);
    int ok_width = 0;
    int ok_height = 0;
    int drawn = TTF_SizeUTF8(font, "OK", &ok_width, &ok_height) == 0 &&
                draw_text(font, "OK", surface, button.x + (button.w - ok_width) / 2,
                          button.y + (button.h - ok_height) / 2);
    for (size_t i = 0; drawn && i < layout.lines.size(); ++i) {
        drawn = draw_text(font, layout.lines[i], surface, text_margin_x,
                          text_margin_y + static_cast<int>(i) * layout.line_skip);
    }
    if (!drawn) {
        SDL_FreeSurface(surface);
        return NULL;
    }
    return surface;
}

int is_on_button(const BoxLayout &layout, int x, int y) {
    const SDL_Point point = {x, y};
    return SDL_PointInRect(&point, &layout.button);
}
