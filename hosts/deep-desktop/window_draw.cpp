// Drawing: the shown picture where its view now lies, the status line at the
// bottom and the help over the picture, text in DejaVu Sans (SDL2_ttf).
#include "deep/deep_band_renderer.h"
#include "deep/location_moves.h"
#include "hosts/deep-desktop/window_state.h"

#include <cstdio>
#include <vector>

namespace {

const char *const help_lines[] = {
    "Zephyrquill Deep: keys and mouse",
    "",
    "Wheel                 zoom about the pointer",
    "Left drag             pan",
    "Double click          zoom in at the point",
    "Right click           zoom out at the point",
    "Arrows                pan",
    "+ / -                 zoom in / out",
    "Home                  the whole set (iterations automatic again)",
    "[ / ]                 halve / double the iterations (by hand)",
    "C                     next colouring",
    "J                     the Julia set of the point under the pointer, in a corner",
    "Alt+Left, Alt+Right   back / forward (also the mouse's side buttons)",
    "Ctrl+C                copy the location (TOML)",
    "Ctrl+V                go to a pasted location",
    "Ctrl+S                save the picture as PNG, with its location,",
    "                      to the current folder: zephyrquill-deep-DATE-TIME.png",
    "P                     a poster of the view (twice the window, supersampled 2 x 2,",
    "                      or as --poster and --supersample say) to the current",
    "                      folder: zephyrquill-deep-poster-DATE-TIME.png; P again cancels",
    "Space                 the autopilot on / off (a move by hand stops it)",
    "F11                   fullscreen on / off (F11 again leaves it)",
    "F1 or ?               this help on / off (Esc also closes it)",
    "Ctrl+Q                quit",
};

// A line of text at (x, y) in white; returns its height.
int draw_text(DeepWindow *w, const std::string &text, int x, int y) {
    if (w->font == nullptr || text.empty()) {
        return w->font != nullptr ? TTF_FontLineSkip(w->font) : 0;
    }
    SDL_Surface *surface = TTF_RenderUTF8_Blended(w->font, text.c_str(), {255, 255, 255, 255});
    if (surface == nullptr) {
        return 0;
    }
    SDL_Texture *texture = SDL_CreateTextureFromSurface(w->renderer, surface);
    const SDL_Rect at{x, y, surface->w, surface->h};
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_RenderCopy(w->renderer, texture, nullptr, &at);
        SDL_DestroyTexture(texture);
    }
    return height;
}

std::string status_text(DeepWindow *w) {
    char part[160];
    std::string text = "zoom " + deep_zoom_short(w->location.zoom);
    std::snprintf(part, sizeof part, "   %u iterations (%s)   %s", w->location.iterations,
                  w->auto_iterations ? "auto" : "by hand", colouring_name(w->colouring));
    text += part;
    uint64_t serial = 0;
    int scale = 0;
    double done = 0.0;
    if (view_render_progress(w->render, &serial, &scale, &done) && serial == w->serial) {
        std::snprintf(part, sizeof part, "   %s %d%%", scale > 1 ? "preview" : "rendering",
                      static_cast<int>(100.0 * done));
        text += part;
    } else if (w->full.serial == w->serial && !w->full.rgb.empty()) {
        std::snprintf(part, sizeof part, "   done in %.2f s", w->seconds);
        text += part;
    }
    if (w->poster != nullptr) {
        std::snprintf(part, sizeof part, "   poster %d%%",
                      static_cast<int>(100.0 * poster_progress(w->poster)));
        text += part;
    }
    if (w->flying) {
        text += "   autopilot on";
    }
    if (w->pointer_x >= 0.0 && w->pointer_y >= 0.0) {
        text +=
            "   " + deep_point_shown(w->location, w->height, w->pointer_x + 0.5 - 0.5 * w->width,
                                     w->pointer_y + 0.5 - 0.5 * w->height);
    }
    if (!w->message.empty() && std::chrono::steady_clock::now() < w->message_until) {
        text = w->message + "      " + text;
    }
    return text;
}

void draw_picture(DeepWindow *w) {
    if (w->texture == nullptr) {
        return;
    }
    const Placement &at = w->placement;
    // The texture spans the shown view's height; its width follows at the
    // same pixel size.
    const double per_texel = static_cast<double>(w->shown_height) / w->texture_height * at.scale;
    const double width = per_texel * w->texture_width;
    const double height = per_texel * w->texture_height;
    const SDL_FRect rect{static_cast<float>(0.5 * w->width + at.x - 0.5 * width),
                         static_cast<float>(0.5 * w->height + at.y - 0.5 * height),
                         static_cast<float>(width), static_cast<float>(height)};
    // Moved and scaled, the picture only stands in until the coarse pass: the
    // nearest texel draws it in a third of linear filtering's time where the
    // renderer is the processor (SDL's software one, an X server without a
    // GPU), which is most of a wheel notch's time to the screen.
    SDL_SetTextureScaleMode(w->texture,
                            at.scale != 1.0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopyF(w->renderer, w->texture, nullptr, &rect);
}

void draw_shade(DeepWindow *w, const SDL_Rect &rect) {
    SDL_SetRenderDrawBlendMode(w->renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 170);
    SDL_RenderFillRect(w->renderer, &rect);
}

} // namespace

void draw_window(DeepWindow *w) {
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    draw_picture(w);
    julia_draw(w);
    const int line = w->font != nullptr ? TTF_FontLineSkip(w->font) : 16;
    const int margin = line / 4;
    draw_shade(w, {0, w->height - line - 2 * margin, w->width, line + 2 * margin});
    draw_text(w, status_text(w), margin * 2, w->height - line - margin);
    if (w->help) {
        const int count = sizeof help_lines / sizeof help_lines[0];
        const SDL_Rect box{line, line, w->width - 2 * line, (count + 2) * line};
        draw_shade(w, box);
        // Keys in one column, what they do in the next: the lines part at
        // their first run of spaces.
        for (int i = 0; i < count; ++i) {
            const std::string text = help_lines[i];
            const size_t gap = text.find("  ");
            const size_t what = text.find_first_not_of(' ', gap);
            draw_text(w, text.substr(0, gap), 2 * line, (i + 2) * line);
            if (gap != std::string::npos && what != std::string::npos) {
                draw_text(w, text.substr(what), 13 * line, (i + 2) * line);
            }
        }
    }
    SDL_RenderPresent(w->renderer);
    latency_presented(w);
}
