// The large picture rendered band by band on a pool and handed on in order
// while the pool goes on: memory stays flat whatever the picture's size.
#pragma once

#include "bands/band_pool.h"
#include "render/large_picture.h"

#include <cstdint>
#include <vector>

// Takes the next `count` rows of the picture, from storage row first_row
// (0 at the top): 8-bit RGB, 3 bytes a pixel. Returns 1, or 0 to stop. It is
// called on any of the pool's threads, one call at a time, rows in order.
typedef int (*LargeRowsConsumer)(void *context, const unsigned char *rgb, int first_row, int count);

// The ring of bands in flight, kept between pictures by whoever renders
// often (the sharp window renders one every tick).
struct LargeRenderBuffers {
    std::vector<int16_t> counts;
    std::vector<int16_t> rgb;
    std::vector<unsigned char> bytes;
};

// Renders the W x H large picture of `frame` (1 .. large_picture_side_limit
// each) and gives its rows to the consumer, top first. Returns 1 when every
// row was taken, 0 when the consumer stopped or memory was short.
int render_large_picture(BandPool *pool, const FrameRecord *frame, int width, int height,
                         LargeRowsConsumer consumer, void *context, LargeRenderBuffers *buffers);
