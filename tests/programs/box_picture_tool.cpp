// box_picture_tool < TEXTS: draws the message box our desktop program shows
// for each text (texts separated by NUL bytes) with the same code and font,
// and writes the pictures to standard output as binary PPMs, one after the
// other. The desktop test compares them with photographs of the box.
#include "hosts/desktop/box_drawing.h"
#include "hosts/desktop/box_font.h"
#include "tests/hosts/surface_pixels.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

static int write_ppm(SDL_Surface *picture) {
    std::printf("P6\n%d %d\n255\n", picture->w, picture->h);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const PixelColor c = surface_pixel(picture, x, y);
            std::putchar(c.r);
            std::putchar(c.g);
            std::putchar(c.b);
        }
    }
    return 1;
}

int main() {
    std::string problem;
    TTF_Font *font = box_font(&problem);
    if (font == NULL) {
        std::fprintf(stderr, "box_picture_tool: %s\n", problem.c_str());
        return 1;
    }
    const std::string input((std::istreambuf_iterator<char>(std::cin)),
                            std::istreambuf_iterator<char>());
    int status = 0;
    for (size_t start = 0; start <= input.size() && status == 0;) {
        size_t end = input.find('\0', start);
        end = end == std::string::npos ? input.size() : end;
        const std::string text = input.substr(start, end - start);
        BoxLayout layout;
        SDL_Surface *picture =
            layout_box(font, text.c_str(), &layout) ? draw_box(font, layout) : NULL;
        if (picture == NULL) {
            std::fprintf(stderr, "box_picture_tool: cannot draw the box: %s\n", SDL_GetError());
            status = 1;
        } else {
            write_ppm(picture);
            SDL_FreeSurface(picture);
        }
        start = end + 1;
    }
    close_box_font();
    return std::fflush(stdout) == 0 ? status : 1;
}
