// The extended window-manager hints of a modal dialog on X11.
#include "hosts/desktop/x11_dialog.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

static void set_atom_property(Display *display, Window window, const char *property,
                              const char *value) {
    Atom atom = XInternAtom(display, value, False);
    XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char *>(&atom), 1);
}
#endif

void mark_modal_dialog(SDL_Window *window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display *display = info.info.x11.display;
    const Window x_window = info.info.x11.window;
    set_atom_property(display, x_window, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    set_atom_property(display, x_window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    XFlush(display);
#else
    (void)window;
#endif
}

int window_manager_runs(SDL_Window *window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    Display *display = info.info.x11.display;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left_over = 0;
    unsigned char *value = NULL;
    const int status =
        XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &left_over, &value);
    const int runs = status == Success && type == XA_WINDOW && count == 1;
    if (value != NULL) {
        XFree(value);
    }
    return runs;
#else
    (void)window;
    return 0;
#endif
}
