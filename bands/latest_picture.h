// The picture last asked for, rendered on the pool from a thread of its
// own, so that whoever asks (the sharp window, between its messages) goes
// on at once: a newer request cancels the render in progress, and only a
// finished picture is ever handed back.
#pragma once

#include "bands/band_pool.h"
#include "render/band_renderer.h"

#include <memory>
#include <vector>

struct LatestPicture;

// A finished picture: 8-bit RGB, 3 bytes a pixel, rows top first.
struct FinishedPicture {
    PictureKey key;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Starts the render thread. finished(context) is called on it each time a
// picture is finished (take it with latest_picture_take); null when the
// thread could not start.
LatestPicture *latest_picture_start(BandPool *pool, void (*finished)(void *context), void *context);
// Cancels what is in progress and ends the thread.
void latest_picture_stop(LatestPicture *latest);

// Asks for the renderer's picture, unless it is the one in progress or the
// one last finished (same key). `keep` holds what the renderer's context
// points into until its render has ended.
void latest_picture_ask(LatestPicture *latest, const BandRenderer &renderer,
                        std::shared_ptr<const void> keep);

// Moves the picture finished since the last take into *picture: 1, or 0
// when none has finished since.
int latest_picture_take(LatestPicture *latest, FinishedPicture *picture);

// Whether a render is asked for or in progress, and how many renders a
// newer request (or the stop) has cancelled so far.
int latest_picture_busy(LatestPicture *latest);
long long latest_picture_cancelled(LatestPicture *latest);
