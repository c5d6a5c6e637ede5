// Waiting for SDL's events without SDL's own wait. On X11, SDL 2 ends its
// wait by sending an event to one of the program's windows over a second
// connection to the server; the server may take that event only after this
// connection has destroyed the window (a busy machine makes it likely), and
// the BadWindow error that follows ends the program through Xlib's default
// handler, with status 1, when SDL closes that connection. So on X11 the host
// polls SDL and sleeps on the X connection itself, where nothing needs
// waking; elsewhere SDL waits.
#include "hosts/desktop/event_wait.h"

#include "hosts/desktop/desktop.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <poll.h>
#endif

int wait_for_event(SDL_Event *event, int timeout_ms) {
    if (SDL_PollEvent(event)) {
        return 1;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (desktop_window != NULL && SDL_GetWindowWMInfo(desktop_window, &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        Display *display = info.info.x11.display;
        // Events Xlib has already read from the connection are not waited for.
        if (XEventsQueued(display, QueuedAlready) == 0) {
            XFlush(display);
            pollfd connection = {ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, timeout_ms); // a signal ends it early (EINTR)
        }
        return SDL_PollEvent(event);
    }
#endif
    return SDL_WaitEventTimeout(event, timeout_ms);
}
