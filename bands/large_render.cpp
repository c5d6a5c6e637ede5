// Bands of about 16384 pixels, taken by the pool's threads in order, each
// rendered into a slot of a ring. Whichever thread finishes the band next in
// line hands it on, and the bands after it that are done, while the others
// go on rendering; a thread whose slot still holds a band not handed on
// waits. So no thread waits for a slow band unless the ring is full, and
// memory is the ring's: a few dozen bands.
#include "bands/large_render.h"

#include <condition_variable>
#include <mutex>
#include <new>

namespace {

constexpr long long band_pixels = 1 << 14;

struct Picture {
    const FrameRecord *frame;
    int width;
    int height;
    int band_rows;
    int slots;
    LargeRowsConsumer consumer;
    void *context;
    LargeRenderBuffers *buffers;

    std::mutex lock;
    std::condition_variable slot_freed;
    std::vector<int> done_band; // per slot: the band rendered into it, or -1
    int handed_on = 0;          // bands handed on, in order
    bool handing_on = false;    // a thread is calling the consumer
    bool stopped = false;       // the consumer said stop
};

int rows_of(const Picture *picture, int band) {
    const int first = band * picture->band_rows;
    return first + picture->band_rows <= picture->height ? picture->band_rows
                                                         : picture->height - first;
}

size_t slot_pixels(const Picture *picture, int band) {
    return static_cast<size_t>(band % picture->slots) * static_cast<size_t>(picture->band_rows) *
           static_cast<size_t>(picture->width);
}

// With the lock held: hands on every band in line that is done, unlocking
// around each call of the consumer.
void hand_on(Picture *picture, std::unique_lock<std::mutex> &guard) {
    picture->handing_on = true;
    for (;;) {
        const int band = picture->handed_on;
        const int slot = band % picture->slots;
        if (picture->stopped || picture->done_band[slot] != band) {
            break;
        }
        guard.unlock();
        const int taken = picture->consumer(
            picture->context, picture->buffers->bytes.data() + 3 * slot_pixels(picture, band),
            band * picture->band_rows, rows_of(picture, band));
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
            guard, [&] { return picture->stopped || band - picture->handed_on < picture->slots; });
        if (picture->stopped) {
            return;
        }
    }
    const int rows = rows_of(picture, band);
    const size_t first = slot_pixels(picture, band);
    int16_t *rgb = picture->buffers->rgb.data() + 3 * first;
    render_large_band(picture->frame, picture->width, picture->height, band * picture->band_rows,
                      rows, picture->buffers->counts.data() + first, rgb);
    channels_to_bytes(rgb, static_cast<size_t>(rows) * static_cast<size_t>(picture->width),
                      picture->buffers->bytes.data() + 3 * first);
    std::unique_lock<std::mutex> guard(picture->lock);
    picture->done_band[band % picture->slots] = band;
    if (!picture->handing_on) {
        hand_on(picture, guard);
    }
}

} // namespace

int render_large_picture(BandPool *pool, const FrameRecord *frame, int width, int height,
                         LargeRowsConsumer consumer, void *context, LargeRenderBuffers *buffers) {
    if (width < 1 || height < 1 || width > large_picture_side_limit ||
        height > large_picture_side_limit) {
        return 0;
    }
    Picture picture;
    picture.frame = frame;
    picture.width = width;
    picture.height = height;
    int band_rows = static_cast<int>(band_pixels / width);
    picture.band_rows = band_rows < 1 ? 1 : band_rows > height ? height : band_rows;
    const int bands = (height + picture.band_rows - 1) / picture.band_rows;
    // Eight bands in flight for every thread, and at least 64.
    const int threads = band_pool_threads(pool);
    int slots = threads * 8 < 64 ? 64 : threads * 8;
    picture.slots = slots > bands ? bands : slots;
    picture.consumer = consumer;
    picture.context = context;
    picture.buffers = buffers;
    const size_t pixels = static_cast<size_t>(picture.slots) *
                          static_cast<size_t>(picture.band_rows) * static_cast<size_t>(width);
    try {
        picture.done_band.assign(picture.slots, -1);
        buffers->counts.resize(pixels);
        buffers->rgb.resize(3 * pixels);
        buffers->bytes.resize(3 * pixels);
    } catch (const std::bad_alloc &) {
        return 0;
    }
    band_pool_run(pool, bands, render_band, &picture);
    return !picture.stopped && picture.handed_on == bands;
}
