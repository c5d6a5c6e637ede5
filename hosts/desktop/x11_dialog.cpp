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

// The X display of a window SDL shows through X11 (and its X window), else
// NULL: on Wayland and the other drivers there are no X hints to give.
static Display *x11_display(SDL_Window *window, Window *x_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return NULL;
    }
    *x_window = info.info.x11.window;
    return info.info.x11.display;
}

void mark_modal_dialog(SDL_Window *window) {
    Window x_window = 0;
    Display *display = x11_display(window, &x_window);
    if (display == NULL) {
        return;
    }
    set_atom_property(display, x_window, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    set_atom_property(display, x_window, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    XFlush(display);
}

int window_manager_runs(SDL_Window *window) {
    Window x_window = 0;
    Display *display = x11_display(window, &x_window);
    if (display == NULL) {
        return 0;
    }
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
}
#else
void mark_modal_dialog(SDL_Window *) {}

int window_manager_runs(SDL_Window *) {
    return 0;
}
#endif
