// The window's pictures, rendered off its thread: a thread of its own takes
// the newest view asked for, prepares it (the reference orbit, the tables)
// and renders it on the pool through the band pipeline, first coarse (a
// quarter of the size each way) and then in full. A newer view cancels the
// render in progress at once; the window only swaps views and pictures under
// a lock, so it answers every input while a render runs.
#pragma once

#include "bands/band_pool.h"
#include "deep/deep_render.h"
#include "deep/deep_location.h"
#include "render/colouring.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ViewRender;

struct ViewRequest {
    uint64_t serial = 0; // the window's number of the view
    DeepLocation location;
    int width = 0;
    int height = 0;
    Colouring colouring{};
};

// One pass of a view's render: the coarse pass at `scale` 4, or the full
// picture at scale 1.
struct ViewPicture {
    uint64_t serial = 0;
    DeepLocation location;
    int scale = 1;
    int width = 0; // its own size (the view's divided by the scale, rounded up)
    int height = 0;
    std::vector<unsigned char> rgb; // width x height x 3, top row first
    std::vector<uint32_t> counts;   // width x height, as deep_render.h has them
    uint64_t escaped = 0;           // pixels that escaped within the limit
    uint64_t near_limit = 0;        // of them, those that escaped in its second half
    double seconds = 0.0;           // since the view was asked for
    std::string problem;            // why there is no picture (then rgb is empty)
    // The full picture's preparation (its orbit), for a poster of the view.
    std::shared_ptr<const DeepPrepared> prepared;
};

// Starts the thread; finished(context) is called on it after each pass (take
// the picture with view_render_take). Null when the thread cannot start.
ViewRender *view_render_start(BandPool *pool, void (*finished)(void *context), void *context);
void view_render_stop(ViewRender *render);

// Asks for the view, cancelling the render in progress.
void view_render_ask(ViewRender *render, const ViewRequest &request);

// The newest pass finished since the last take: true, or false when none.
bool view_render_take(ViewRender *render, ViewPicture *picture);

// Where the render in progress is: its serial, its pass's scale and the
// share of its rows done (0 .. 1); false when none runs.
bool view_render_progress(ViewRender *render, uint64_t *serial, int *scale, double *done);
