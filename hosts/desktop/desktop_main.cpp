// zephyrquill: the program in a real window on a desktop, through SDL2.
#include "hosts/desktop/desktop.h"

#include "zq_version.h"

#include "hosts/common/seed_option.h"
#include "hosts/common/threads_option.h"
#include "hosts/desktop/box_font.h"
#include "hosts/desktop/display_open.h"
#include "hosts/desktop/quit_signals.h"
#include "hosts/desktop/sharp_picture.h"
#include "script/recorder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// --record FILE: the session is written to FILE as a script.
static const char *take_record(const char *value, void *context) {
    *static_cast<const char **>(context) = value;
    return NULL;
}

int main(int argc, char **argv) {
    const char *record_path = NULL;
    const CommandLineOption options[] = {
        seed_option,
        threads_option,
        sharp_option,
        {"--record", 0, "FILE", "write the session to FILE, for zephyrquill-headless --replay",
         take_record},
    };
    const ProgramUsage usage = {"zephyrquill", ZQ_VERSION, "[OPTION]...",
                                "Opens the Zephyrquill window; see zephyrquill(1) for the keys."};
    const int answered = answer_command_line(usage, options, &record_path, argc, argv);
    if (answered >= 0) {
        return answered;
    }
    SDL_SetMainReady();
    // The window's class (WM_CLASS on X11, the app id on Wayland) is the
    // program's id, which the menu entry names as its StartupWMClass, so
    // docks group the window with its launcher. The user's own choice stays.
    setenv("SDL_VIDEO_X11_WMCLASS", ZQ_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZQ_APP_ID, 0);
    // SIGTERM, SIGINT and SIGHUP close the window, also while a box is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catch_quit_signals();
    // Past the file-size limit a recording's write fails and is reported, and
    // the line it cut is taken back, instead of SIGXFSZ ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!has_display()) {
        std::fprintf(stderr,
                     "zephyrquill: no display to open the window on (%s).\n"
                     "Run it on a desktop, or use zephyrquill-headless for scripted runs.\n",
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::string problem;
    if (record_path != NULL && !start_recording(record_path, &problem)) {
        std::fprintf(stderr, "zephyrquill: cannot create the recording %s: %s\n", record_path,
                     problem.c_str());
        SDL_Quit();
        return 2;
    }
    const int status = start_win_main(NULL);
    stop_recording();
    close_box_font();
    SDL_Quit();
    return status;
}
