// A deep picture rendered whole on the pool, as `render` and the window's
// poster key make it: supersampled or not, its rows kept for the writers.
#pragma once

#include "bands/large_render.h"
#include "deep/deep_render.h"
#include "render/colouring.h"

#include <cstdint>
#include <string>
#include <vector>

struct DeepPictureOrder {
    DeepLocation location;
    int width = 0; // 1 .. 16384 each
    int height = 0;
    int supersample = 1; // 1 .. deep_supersample_limit
    Colouring colouring{};
    DeepSettings settings;
    // A preparation of the same location whose orbit serves when it has the
    // bits the picture needs (deep_prepare_resized); may be null.
    const DeepPrepared *reference = nullptr;
};

// Renders the order into rgb (width x height x 3) and, when counts is not
// null (without supersampling only), its counts. The control (may be null)
// cancels the preparation as well as the bands. On failure problem says why
// (empty when cancelled).
LargeRenderResult render_whole_deep_picture(BandPool *pool, const DeepPictureOrder &order,
                                            RenderControl *control, std::vector<unsigned char> *rgb,
                                            std::vector<uint32_t> *counts, std::string *problem);
