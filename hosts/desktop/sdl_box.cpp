// SDL's box runs a loop of its own (on X11 in a child process it forks, and
// it needs the X server's core fonts), which looks at none of our signals:
// while it is open a quit signal ends the program at once, status 128 + the
// signal's number, and the child dies with it.
#include "hosts/desktop/sdl_box.h"

#include "hosts/desktop/desktop.h"
#include "hosts/desktop/quit_signals.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

static volatile sig_atomic_t box_open = 0;

// In a child forked while the box opens: end when the program ends, rather
// than keep the box, and the program's connection to the X server, alive.
static void on_fork_in_child() {
#if defined(__linux__)
    if (box_open) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    }
#endif
}

void show_sdl_box(const char *caption, const char *text) {
    static int fork_handler_installed = 0;
    if (!fork_handler_installed) {
        fork_handler_installed = pthread_atfork(NULL, NULL, on_fork_in_child) == 0;
    }
    box_open = 1;
    end_at_once_on_quit_signal(1);
    // A signal counted before the handler ended the program at once keeps the
    // box closed: the message loop takes it.
    const int failed =
        !quit_signal_waiting() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, desktop_window) != 0;
    end_at_once_on_quit_signal(0);
    box_open = 0;
    if (failed) {
        std::fprintf(stderr,
                     "zephyrquill: no message box can be shown (SDL's: %s); it says:\n%s\n%s\n",
                     SDL_GetError(), caption, text);
    }
}
