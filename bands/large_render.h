// A large picture rendered band by band on a pool and handed on in order
// while the pool goes on: memory stays flat whatever the picture's size.
// Any band renderer (render/band_renderer.h) renders through it; the caller
// follows the rows done and may cancel from any thread.
#pragma once

#include "bands/band_pool.h"
#include "render/band_renderer.h"
#include "render/large_picture.h"

#include <vector>

// Takes the next `count` rows of the picture, from storage row first_row
// (0 at the top): 8-bit RGB, 3 bytes a pixel. Returns 1, or 0 to stop. It is
// called on any of the pool's threads, one call at a time, rows in order.
typedef int (*LargeRowsConsumer)(void *context, const unsigned char *rgb, int first_row, int count);

// The ring of bands in flight, kept between pictures by whoever renders
// often (the sharp window renders one every tick).
struct LargeRenderBuffers {
    std::vector<unsigned char> scratch;
    std::vector<unsigned char> bytes;
};

enum class LargeRenderResult {
    done,      // every row was taken
    cancelled, // the control's flag was set
    stopped,   // the consumer said stop
    failed,    // a size no large picture has, or memory was short
};

// Renders the renderer's picture on the pool and gives its rows to the
// consumer, top first. `control` (may be null) is read and updated from the
// pool's threads while the render runs; it returns once no band is left
// running, promptly after a cancel.
LargeRenderResult render_band_picture(BandPool *pool, const BandRenderer &renderer,
                                      LargeRowsConsumer consumer, void *context,
                                      LargeRenderBuffers *buffers, RenderControl *control);

// The classic W x H large picture of `frame` (1 .. large_picture_side_limit
// each). Returns 1 when every row was taken, 0 when the consumer stopped or
// memory was short.
int render_large_picture(BandPool *pool, const FrameRecord *frame, int width, int height,
                         LargeRowsConsumer consumer, void *context, LargeRenderBuffers *buffers);
