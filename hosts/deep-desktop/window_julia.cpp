// J: the corner follows the point under the pointer (the view's centre while
// the pointer is outside), asked anew whenever that point, the corner's size,
// the iterations or the colouring change; drawn at the top right.
#include "deep/deep_band_renderer.h"
#include "deep/location_moves.h"
#include "hosts/deep-desktop/window_state.h"

#include <cstdlib>

namespace {

// Enough for the Julia sets near the boundary to show their shape, while a
// corner inside the set (every pixel to the limit) still takes a fraction
// of a second.
constexpr uint32_t julia_iteration_cap = 2000;

JuliaRequest wanted(DeepWindow *w) {
    JuliaRequest request;
    std::string re = w->location.re, im = w->location.im;
    if (w->pointer_x >= 0.0 && w->pointer_y >= 0.0) {
        deep_location_point(w->location, w->height, w->pointer_x + 0.5 - 0.5 * w->width,
                            w->pointer_y + 0.5 - 0.5 * w->height, &re, &im);
    }
    request.c_re = std::strtod(re.c_str(), nullptr);
    request.c_im = std::strtod(im.c_str(), nullptr);
    request.height = w->height / 3 < 16 ? 16 : w->height / 3;
    request.width = request.height * 4 / 3;
    request.iterations =
        w->location.iterations < julia_iteration_cap ? w->location.iterations : julia_iteration_cap;
    deep_colouring_named(colouring_name(w->colouring), &request.colouring);
    return request;
}

bool same(const JuliaRequest &a, const JuliaRequest &b) {
    return a.c_re == b.c_re && a.c_im == b.c_im && a.width == b.width && a.height == b.height &&
           a.iterations == b.iterations && a.colouring.colour == b.colouring.colour;
}

} // namespace

void julia_toggle(DeepWindow *w) {
    w->julia_on = !w->julia_on;
    w->julia_asked = false;
    if (w->julia_on) {
        julia_follow(w);
    }
}

void julia_follow(DeepWindow *w) {
    if (!w->julia_on || w->julia == nullptr) {
        return;
    }
    const JuliaRequest request = wanted(w);
    if (w->julia_asked && same(request, w->julia_request)) {
        return;
    }
    w->julia_request = request;
    w->julia_asked = true;
    julia_corner_ask(w->julia, request);
}

void julia_take(DeepWindow *w) {
    JuliaPicture picture;
    while (w->julia != nullptr && julia_corner_take(w->julia, &picture)) {
        const JuliaRequest &made = picture.request;
        SDL_Texture *texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGB24,
                                                 SDL_TEXTUREACCESS_STATIC, made.width, made.height);
        if (texture == nullptr) {
            continue;
        }
        SDL_UpdateTexture(texture, nullptr, picture.rgb.data(), 3 * made.width);
        if (w->julia_texture != nullptr) {
            SDL_DestroyTexture(w->julia_texture);
        }
        w->julia_texture = texture;
    }
}

void julia_draw(DeepWindow *w) {
    if (!w->julia_on || w->julia_texture == nullptr) {
        return;
    }
    int width = 0, height = 0;
    SDL_QueryTexture(w->julia_texture, nullptr, nullptr, &width, &height);
    const int margin = 8;
    const SDL_Rect frame{w->width - width - margin - 1, margin - 1, width + 2, height + 2};
    SDL_SetRenderDrawColor(w->renderer, 255, 255, 255, 255);
    SDL_RenderDrawRect(w->renderer, &frame);
    const SDL_Rect at{frame.x + 1, frame.y + 1, width, height};
    SDL_RenderCopy(w->renderer, w->julia_texture, nullptr, &at);
}
