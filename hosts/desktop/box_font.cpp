// Opens the font find_box_font names, at the box's size.
#include "hosts/desktop/box_font.h"

#include "hosts/desktop/box_drawing.h"
#include "hosts/desktop/font_finder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static TTF_Font *font = NULL;

// Opened without waiting, and only a regular file: a FIFO (or a device) named
// by mistake would otherwise hold the window until something wrote to it.
static SDL_RWops *open_font_file(const std::string &path, std::string *problem) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *problem = "cannot open the font " + path + ": " + std::strerror(errno);
        return NULL;
    }
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *problem = "the font " + path + " is not a regular file";
        return NULL;
    }
    std::FILE *stream = fdopen(fd, "rb");
    SDL_RWops *file = stream != NULL ? SDL_RWFromFP(stream, SDL_TRUE) : NULL;
    if (file == NULL) {
        if (stream != NULL) {
            std::fclose(stream);
        } else {
            close(fd);
        }
        *problem = "cannot open the font " + path + ": out of memory";
    }
    return file;
}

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
    SDL_RWops *file = open_font_file(path, problem);
    if (file == NULL) {
        return NULL;
    }
    font = TTF_OpenFontRW(file, 1, box_font_size);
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
