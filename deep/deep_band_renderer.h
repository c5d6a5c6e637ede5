// The deep engine as a band renderer of the large-picture pipeline
// (render/band_renderer.h): each band's counts and smooth values in the
// pipeline's scratch, coloured by any colouring (render/colouring.h), and
// its counts also copied into the whole picture's when asked.
#pragma once

#include "deep/deep_render.h"
#include "render/band_renderer.h"
#include "render/colouring.h"

struct DeepPictureRender {
    const DeepPrepared *prepared;
    Colouring colouring;
    uint32_t *counts; // the whole picture's W x H counts, or null
    // Anti-aliasing: with K above 1 the location is prepared at K times the
    // picture's size and each pixel is the mean of the colours of its K x K
    // (each channel rounded to nearest); counts are then null.
    int supersample = 1;
};

// The renderer of the prepared location's picture; `render` is kept by the
// caller until the render ends.
BandRenderer deep_band_renderer(const DeepPictureRender *render);

// The deep colourings over the smooth values: "rainbow" and "grey"; false
// for another name.
bool deep_colouring_named(const char *name, Colouring *colouring);
