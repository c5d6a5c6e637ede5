// Bands cut by large_band_rows, taken by the pool's threads in order, each
// rendered into a slot of a ring. Whichever thread finishes the band next in
// line hands it on, and the bands after it that are done, while the others
// go on rendering; a thread whose slot still holds a band not handed on
// waits. So no thread waits for a slow band unless the ring is full, and
// memory is the ring's: a few dozen bands.
#include "bands/large_render.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

// Each slot's scratch starts on a cache line.
constexpr size_t scratch_alignment = 64;

struct Picture {
    const BandRenderer *renderer;
    int band_rows;
    int slots;
    size_t scratch_stride; // bytes of scratch a slot
    LargeRowsConsumer consumer;
    void *context;
    LargeRenderBuffers *buffers;
    RenderControl *control;
    unsigned char *scratch; // the first slot's, aligned

    std::mutex lock;
    std::condition_variable slot_freed;
    std::vector<int> done_band; // per slot: the band rendered into it, or -1
    int handed_on = 0;          // bands handed on, in order
    bool handing_on = false;    // a thread is calling the consumer
    bool stopped = false;       // the consumer said stop
    bool cancelled = false;     // a band saw the control's flag
};

int rows_of(const Picture *picture, int band) {
    const int first = band * picture->band_rows;
    const int height = picture->renderer->height;
    return first + picture->band_rows <= height ? picture->band_rows : height - first;
}

size_t slot_pixels(const Picture *picture, int band) {
    return static_cast<size_t>(band % picture->slots) * static_cast<size_t>(picture->band_rows) *
           static_cast<size_t>(picture->renderer->width);
}

bool cancel_seen(Picture *picture) {
    if (!picture->cancelled && picture->control != nullptr && picture->control->is_cancelled()) {
        picture->cancelled = true;
        picture->slot_freed.notify_all();
    }
    return picture->cancelled;
}

bool over(Picture *picture) {
    return picture->stopped || cancel_seen(picture);
}

// With the lock held: hands on every band in line that is done, unlocking
// around each call of the consumer and of the progress.
void hand_on(Picture *picture, std::unique_lock<std::mutex> &guard) {
    picture->handing_on = true;
    for (;;) {
        const int band = picture->handed_on;
        const int slot = band % picture->slots;
        if (over(picture) || picture->done_band[slot] != band) {
            break;
        }
        guard.unlock();
        const int rows = rows_of(picture, band);
        const int taken = picture->consumer(
            picture->context, picture->buffers->bytes.data() + 3 * slot_pixels(picture, band),
            band * picture->band_rows, rows);
        RenderControl *control = picture->control;
        if (taken && control != nullptr) {
            const int done = control->rows_done.fetch_add(rows) + rows;
            if (control->progress != nullptr) {
                control->progress(control->progress_context, done, picture->renderer->height);
            }
        }
        guard.lock();
        picture->done_band[slot] = -1;
        picture->handed_on = band + 1;
        picture->stopped = picture->stopped || !taken;
        picture->slot_freed.notify_all();
    }
    picture->handing_on = false;
}

void render_band(void *context, int band) {
    Picture *picture = static_cast<Picture *>(context);
    {
        std::unique_lock<std::mutex> guard(picture->lock);
        picture->slot_freed.wait(
            guard, [&] { return over(picture) || band - picture->handed_on < picture->slots; });
        if (over(picture)) {
            return;
        }
    }
    const BandRenderer *renderer = picture->renderer;
    const size_t first = slot_pixels(picture, band);
    const int rendered = renderer->render_rows(
        renderer, band * picture->band_rows, rows_of(picture, band),
        picture->scratch + static_cast<size_t>(band % picture->slots) * picture->scratch_stride,
        picture->buffers->bytes.data() + 3 * first,
        picture->control != nullptr ? &picture->control->cancelled : nullptr);
    std::unique_lock<std::mutex> guard(picture->lock);
    if (!rendered) {
        picture->cancelled = true;
        picture->slot_freed.notify_all();
        return;
    }
    picture->done_band[band % picture->slots] = band;
    if (!picture->handing_on) {
        hand_on(picture, guard);
    }
}

} // namespace

LargeRenderResult render_band_picture(BandPool *pool, const BandRenderer &renderer,
                                      LargeRowsConsumer consumer, void *context,
                                      LargeRenderBuffers *buffers, RenderControl *control) {
    const int width = renderer.width;
    const int height = renderer.height;
    if (width < 1 || height < 1 || width > large_picture_side_limit ||
        height > large_picture_side_limit) {
        return LargeRenderResult::failed;
    }
    Picture picture;
    picture.renderer = &renderer;
    picture.band_rows = large_band_rows(width, height);
    const int bands = (height + picture.band_rows - 1) / picture.band_rows;
    // Eight bands in flight for every thread, and at least 64.
    const int threads = band_pool_threads(pool);
    int slots = threads * 8 < 64 ? 64 : threads * 8;
    picture.slots = slots > bands ? bands : slots;
    picture.consumer = consumer;
    picture.context = context;
    picture.buffers = buffers;
    picture.control = control;
    const size_t pixels = static_cast<size_t>(picture.slots) *
                          static_cast<size_t>(picture.band_rows) * static_cast<size_t>(width);
    const size_t band_scratch = static_cast<size_t>(picture.band_rows) *
                                static_cast<size_t>(width) * renderer.scratch_bytes_per_pixel;
    picture.scratch_stride =
        (band_scratch + scratch_alignment - 1) / scratch_alignment * scratch_alignment;
    try {
        picture.done_band.assign(picture.slots, -1);
        buffers->scratch.resize(picture.scratch_stride * picture.slots + scratch_alignment);
        buffers->bytes.resize(3 * pixels);
    } catch (const std::bad_alloc &) {
        return LargeRenderResult::failed;
    }
    const size_t misalignment =
        reinterpret_cast<uintptr_t>(buffers->scratch.data()) % scratch_alignment;
    picture.scratch =
        buffers->scratch.data() + (misalignment == 0 ? 0 : scratch_alignment - misalignment);
    band_pool_run(pool, bands, render_band, &picture);
    if (picture.stopped) {
        return LargeRenderResult::stopped;
    }
    return picture.handed_on == bands ? LargeRenderResult::done : LargeRenderResult::cancelled;
}

int render_large_picture(BandPool *pool, const FrameRecord *frame, int width, int height,
                         LargeRowsConsumer consumer, void *context, LargeRenderBuffers *buffers) {
    const BandRenderer renderer = classic_band_renderer(frame, width, height);
    return render_band_picture(pool, renderer, consumer, context, buffers, nullptr) ==
           LargeRenderResult::done;
}
