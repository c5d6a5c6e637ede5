// zephyrquill: the program in a real window on a desktop, through SDL2.
#include "hosts/desktop/desktop.h"

#include "zq_version.h"

#include "hosts/common/seed_option.h"
#include "hosts/common/threads_option.h"
#include "hosts/desktop/box_font.h"
#include "hosts/desktop/quit_signals.h"
#include "hosts/desktop/sharp_picture.h"

#include <cstdio>
#include <cstring>

// SDL falls back to drivers that draw nowhere when it finds no display.
static int has_display() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return 0;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == NULL || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        SDL_SetError("no video device besides the %s driver", driver != NULL ? driver : "null");
        return 0;
    }
    return 1;
}

int main(int argc, char **argv) {
    const CommandLineOption options[] = {seed_option, threads_option, sharp_option};
    CommandLine line = {};
    line.program = "zephyrquill";
    line.version = ZQ_VERSION;
    line.synopsis = "[OPTION]...";
    line.description = "Opens the Zephyrquill window; see zephyrquill(1) for the keys.";
    line.options = options;
    line.option_count = sizeof options / sizeof options[0];
    const int answered = answer_command_line(line, argc, argv);
    if (answered >= 0) {
        return answered;
    }
    SDL_SetMainReady();
    // SIGTERM, SIGINT and SIGHUP close the window, also while a box is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catch_quit_signals();
    if (!has_display()) {
        std::fprintf(stderr,
                     "zephyrquill: no display to open the window on (%s).\n"
                     "Run it on a desktop, or use zephyrquill-headless for scripted runs.\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const int status = start_win_main(NULL);
    close_box_font();
    SDL_Quit();
    return status;
}
