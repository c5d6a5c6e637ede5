// The sharp window: the large picture rendered on the pool from a thread of
// its own (bands/latest_picture.h); when one is finished the message loop is
// woken to show it, without a message the program would see.
#include "hosts/desktop/sharp_picture.h"

#include "bands/latest_picture.h"
#include "hosts/common/threads_option.h"
#include "render/large_picture.h"
#include "shell/shell.h"
#include "winapi/host.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int sharp = 0;

const char *take_sharp(const char *, void *) {
    sharp = 1;
    return nullptr;
}

// The latest finished picture, as the screen takes it.
struct SharpPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top first
};

SharpPicture shown;
LatestPicture *latest = nullptr;
Uint32 wake_event = static_cast<Uint32>(-1);

// On the loop's thread: the finished picture replaces the one shown.
void show_finished(void *) {
    FinishedPicture picture;
    if (latest == nullptr || !latest_picture_take(latest, &picture)) {
        return;
    }
    shown.width = picture.width;
    shown.height = picture.height;
    shown.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    const unsigned char *rgb = picture.rgb.data();
    for (size_t p = 0; p < shown.pixels.size(); ++p) {
        shown.pixels[p] = (static_cast<uint32_t>(rgb[3 * p]) << 16) |
                          (static_cast<uint32_t>(rgb[3 * p + 1]) << 8) | rgb[3 * p + 2];
    }
    show_finished_sharp_picture();
}

// On the render thread.
void picture_finished(void *) {
    post_loop_task(show_finished, nullptr);
}

// Ends the wait for input from another thread: an event of our own, which
// the window's event handling passes over.
void wake_the_loop() {
    SDL_Event event = {};
    event.type = wake_event;
    SDL_PushEvent(&event);
}

// At exit: no more wakes, and the render in progress cancelled and waited
// for, so that no thread renders while the process winds down.
void stop_rendering() {
    set_loop_waker(nullptr);
    if (latest != nullptr) {
        latest_picture_stop(latest);
        latest = nullptr;
    }
}

LatestPicture *started_renderer() {
    BandPool *pool = large_picture_pool();
    if (latest == nullptr && pool != nullptr) {
        wake_event = SDL_RegisterEvents(1);
        if (wake_event != static_cast<Uint32>(-1)) {
            set_loop_waker(wake_the_loop);
        }
        latest = latest_picture_start(pool, picture_finished, nullptr);
        if (latest != nullptr) {
            std::atexit(stop_rendering);
        }
    }
    return latest;
}

} // namespace

const CommandLineOption sharp_option = {
    "--sharp", 0, nullptr, "show the picture at the window's size, not stretched", take_sharp};

int sharp_picture_on() {
    return sharp;
}

void draw_sharp_picture(SDL_Surface *surface) {
    const int width = window_width;
    const int height = window_height;
    if (width < 1 || height < 1 || width > large_picture_side_limit ||
        height > large_picture_side_limit || started_renderer() == nullptr) {
        return;
    }
    auto frame = std::make_shared<const FrameRecord>(large_picture_source(show_julia));
    latest_picture_ask(latest, classic_band_renderer(frame.get(), width, height), frame);
    if (surface->format->format != SDL_PIXELFORMAT_XRGB8888 || shown.pixels.empty()) {
        return;
    }
    const int rows = shown.height < surface->h ? shown.height : surface->h;
    const int columns = shown.width < surface->w ? shown.width : surface->w;
    for (int y = 0; y < rows; ++y) {
        uint32_t *row = reinterpret_cast<uint32_t *>(static_cast<unsigned char *>(surface->pixels) +
                                                     static_cast<size_t>(y) * surface->pitch);
        std::memcpy(row, shown.pixels.data() + static_cast<size_t>(y) * shown.width,
                    sizeof(uint32_t) * columns);
    }
}
