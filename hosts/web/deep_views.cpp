// The deep views' exact moves, their texts and the deep autopilot, for the
// page: the same functions as the native window's (deep/location_moves.h,
// deep/location_file.h, deep-autopilot/), on the request's view. Each
// returns its answer's text; for a request that is not a valid view, "!"
// and the problem.
#include "deep-autopilot/deep_autopilot.h"
#include "deep/location_file.h"
#include "deep/location_moves.h"
#include "hosts/web/deep_entry.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

DeepLocation view;
const char *refused = nullptr;

// Reads the request's view; false with the answer in `refused`.
bool read_view() {
    std::string problem;
    if (!deep_entry_view(deep_entry_request(), &view, &problem)) {
        refused = deep_entry_answer("!" + problem);
        return false;
    }
    return true;
}

// Reads the view of a move on a picture `height` tall by (x, y) pixels.
bool read_move(int height, double x, double y) {
    if (height < 1 || height > 16384 || !std::isfinite(x) || !std::isfinite(y)) {
        refused =
            deep_entry_answer("!the move is not of a picture 1 .. 16384 tall by finite pixels");
        return false;
    }
    return read_view();
}

const char *view_answer(const DeepLocation &location) {
    return deep_entry_answer(deep_entry_view_text(location));
}

DeepAutopilot flight;
int flight_width = 0;
int flight_height = 0;

} // namespace

// The view panned by (dx, dy) pixels of a picture `height` tall.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_panned(int height, double dx, double dy) {
    return read_move(height, dx, dy) ? view_answer(deep_location_panned(view, height, dx, dy))
                                     : refused;
}

// The view zoomed by 2^(quarters / 4) about (x, y) pixels right and down of
// the centre, as the native window zooms (quarters need not be whole).
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_zoomed(int height, double x, double y,
                                                           double quarters) {
    if (!read_move(height, x, y)) {
        return refused;
    }
    if (!std::isfinite(quarters)) {
        return deep_entry_answer("!the zoom's factor is not a number");
    }
    const std::string zoom = deep_zoom_by_quarters(view.zoom, quarters);
    return view_answer(deep_location_zoomed(view, height, x, y, zoom));
}

// The point (x, y) pixels right and down of the centre: "re\nim", to a
// millionth of a pixel (the centre of the view moved so that the point is
// in its middle), so that a page's tests and gestures can compare points
// across zooms; the native window shows only the pixel's digits of it.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_point(int height, double x, double y) {
    if (!read_move(height, x, y)) {
        return refused;
    }
    const DeepLocation there = deep_location_panned(view, height, -x, -y);
    return deep_entry_answer(there.re + "\n" + there.im);
}

// The point (x, y) pixels right and down of the centre as the native
// window's status line shows the point under the pointer.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_point_shown(int height, double x, double y) {
    if (!read_move(height, x, y)) {
        return refused;
    }
    return deep_entry_answer(deep_point_shown(view, height, x, y));
}

// The request's zoom as the status line shows it.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_zoom_short() {
    DeepZoom zoom;
    const std::string text = deep_entry_request();
    if (!deep_zoom_parse(text, &zoom)) {
        return deep_entry_answer("!the zoom is not a decimal above 0: " + text);
    }
    return deep_entry_answer(deep_zoom_short(text));
}

// The location text of the request (TOML or .kfr) as a view.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_check() {
    DeepLocation location;
    std::string problem;
    if (!deep_location_read(deep_entry_request(), &location, &problem)) {
        return deep_entry_answer("!" + problem);
    }
    problem = deep_location_problem(location);
    return problem.empty() ? view_answer(location) : deep_entry_answer("!" + problem);
}

// The request's view as the TOML location text of the native program.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_location_text() {
    return read_view() ? deep_entry_answer(deep_location_toml(view)) : refused;
}

// A flight from the request's view, seeded, for pictures width x height:
// its first view.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_autopilot_start(uint32_t seed, int width,
                                                                    int height) {
    if (!read_view()) {
        return refused;
    }
    std::string problem;
    if (!deep_autopilot_start(view, seed, &flight, &problem)) {
        return deep_entry_answer("!the autopilot cannot start here: " + problem);
    }
    flight_width = width;
    flight_height = height;
    return view_answer(deep_autopilot_location(flight));
}

extern "C" EMSCRIPTEN_KEEPALIVE int zq_deep_autopilot_wants_picture() {
    return deep_autopilot_wants_picture(flight) ? 1 : 0;
}

// One step with the counts of the current view's picture (null: none): the
// next view.
extern "C" EMSCRIPTEN_KEEPALIVE const char *zq_deep_autopilot_step(const uint32_t *counts) {
    return view_answer(deep_autopilot_step(&flight, counts, flight_width, flight_height));
}
