// x11_window_tool close WINDOW: asks an X window to close, as a window
// manager's close button does (WM_DELETE_WINDOW).
// x11_window_tool shoot WINDOW: writes what the window shows to standard
// output as a binary PPM.
// x11_window_tool cover WINDOW: lays a black window over the window for a
// moment, so that it must paint itself again when uncovered.
// x11_window_tool managed SECONDS: maps a small window of its own and waits
// until a window manager frames it (reparents it), up to SECONDS: status 0
// once the manager handles new windows, 1 if it did not in time.
// For tests under Xvfb, with or without a window manager.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static int close_window(Display *display, Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

// One channel of a pixel, scaled to 0 .. 255 from the bits of its mask.
static unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const unsigned long top = mask >> shift;
    return static_cast<unsigned>(((pixel & mask) >> shift) * 255 / top);
}

static int shoot_window(Display *display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "x11_window_tool: no such window\n");
        return 1;
    }
    XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == NULL) {
        std::fprintf(stderr, "x11_window_tool: cannot read the window\n");
        return 1;
    }
    std::printf("P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::putchar(static_cast<int>(channel(pixel, image->red_mask)));
            std::putchar(static_cast<int>(channel(pixel, image->green_mask)));
            std::putchar(static_cast<int>(channel(pixel, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

static int cover_window(Display *display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "x11_window_tool: no such window\n");
        return 1;
    }
    int x;
    int y;
    Window child;
    const Window root = DefaultRootWindow(display);
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    XSetWindowAttributes settings = {};
    settings.override_redirect = True; // no window manager places or frames it
    settings.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window cover =
        XCreateWindow(display, root, x, y, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &settings);
    XMapRaised(display, cover);
    XSync(display, False);
    usleep(300000);
    XDestroyWindow(display, cover);
    XSync(display, False);
    return 0;
}

static int wait_until_managed(Display *display, int seconds) {
    const Window probe =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display, probe, StructureNotifyMask);
    XMapWindow(display, probe);
    XFlush(display);
    int managed = 0;
    for (int waited_ms = 0; !managed && waited_ms < seconds * 1000; waited_ms += 20) {
        XEvent event;
        while (!managed && XCheckTypedWindowEvent(display, probe, ReparentNotify, &event)) {
            managed = 1;
        }
        if (!managed) {
            usleep(20000);
        }
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed ? 0 : 1;
}

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "managed") == 0) {
        Display *display = XOpenDisplay(NULL);
        if (display == NULL) {
            std::fprintf(stderr, "x11_window_tool: cannot open the display\n");
            return 1;
        }
        const int status = wait_until_managed(display, std::atoi(argv[2]));
        XCloseDisplay(display);
        return status;
    }
    if (argc != 3 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "shoot") != 0 &&
                      std::strcmp(argv[1], "cover") != 0)) {
        std::fprintf(stderr, "usage: x11_window_tool close|shoot|cover WINDOW | managed SECONDS\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (display == NULL) {
        std::fprintf(stderr, "x11_window_tool: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], NULL, 0);
    const int status = std::strcmp(argv[1], "close") == 0   ? close_window(display, window)
                       : std::strcmp(argv[1], "cover") == 0 ? cover_window(display, window)
                                                            : shoot_window(display, window);
    XCloseDisplay(display);
    return status;
}
