// Progress and cancellation of the band pipeline with renderers of its
// own: the rows done are reported in order up to the height, a cancel from
// another thread ends a render whose bands never finish by themselves, and
// a cancel seen between bands stops the rows from being handed on.
#include "bands/large_render.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Every pixel's bytes are its row, so the rows handed on can be checked.
int row_numbers(const BandRenderer *renderer, int first_row, int row_count, void *,
                unsigned char *rgb, const std::atomic<int> *) {
    for (int r = 0; r < row_count; ++r) {
        for (int i = 0; i < 3 * renderer->width; ++i) {
            rgb[3 * static_cast<size_t>(r) * renderer->width + i] =
                static_cast<unsigned char>(first_row + r);
        }
    }
    return 1;
}

BandRenderer rows_renderer(int width, int height) {
    return BandRenderer{width, height, 4, row_numbers, nullptr, PictureKey{"rows"}};
}

int take_all(void *, const unsigned char *, int, int) {
    return 1;
}

TEST(RenderControl, ProgressCountsTheRowsHandedOnUpToTheHeight) {
    BandPool *pool = band_pool_start(4);
    ASSERT_NE(pool, nullptr);
    struct Seen {
        std::vector<int> rows;
        int height = 0;
    } seen;
    RenderControl control;
    control.progress = [](void *context, int rows_done, int height) {
        Seen *s = static_cast<Seen *>(context);
        s->rows.push_back(rows_done);
        s->height = height;
    };
    control.progress_context = &seen;
    LargeRenderBuffers buffers;
    const BandRenderer renderer = rows_renderer(4096, 203); // four rows a band
    EXPECT_EQ(render_band_picture(pool, renderer, take_all, nullptr, &buffers, &control),
              LargeRenderResult::done);
    ASSERT_EQ(seen.rows.size(), 51u);
    for (size_t i = 0; i < seen.rows.size(); ++i) {
        EXPECT_EQ(seen.rows[i], i + 1 < seen.rows.size() ? 4 * static_cast<int>(i + 1) : 203);
    }
    EXPECT_EQ(seen.height, 203);
    EXPECT_EQ(control.rows_done.load(), 203);
    band_pool_stop(pool);
}

// The bands spin until they see the flag; the caller's thread cancels once
// one has started.
struct Endless {
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
};

int until_cancelled(const BandRenderer *renderer, int, int, void *, unsigned char *,
                    const std::atomic<int> *cancelled) {
    Endless *endless = static_cast<Endless *>(const_cast<void *>(renderer->context));
    {
        std::lock_guard<std::mutex> guard(endless->lock);
        endless->started = true;
    }
    endless->changed.notify_all();
    while (cancelled->load() == 0) {
        std::this_thread::yield();
    }
    return 0;
}

TEST(RenderControl, ACancelFromAnotherThreadEndsTheRender) {
    for (int threads : {1, 3}) {
        BandPool *pool = band_pool_start(threads);
        ASSERT_NE(pool, nullptr);
        Endless endless;
        const BandRenderer renderer{1000, 1000, 0, until_cancelled, &endless, PictureKey{"x"}};
        RenderControl control;
        LargeRenderBuffers buffers;
        LargeRenderResult result = LargeRenderResult::done;
        std::thread render([&] {
            result = render_band_picture(pool, renderer, take_all, nullptr, &buffers, &control);
        });
        {
            std::unique_lock<std::mutex> guard(endless.lock);
            endless.changed.wait(guard, [&] { return endless.started; });
        }
        control.cancel();
        render.join();
        EXPECT_EQ(result, LargeRenderResult::cancelled) << threads << " threads";
        EXPECT_EQ(control.rows_done.load(), 0);
        band_pool_stop(pool);
    }
}

TEST(RenderControl, ACancelBetweenBandsStopsTheRowsHandedOn) {
    BandPool *pool = band_pool_start(3);
    ASSERT_NE(pool, nullptr);
    RenderControl control;
    struct Taken {
        RenderControl *control;
        int rows = 0;
    } taken{&control};
    auto cancel_after_first = [](void *context, const unsigned char *rgb, int first_row,
                                 int count) {
        Taken *t = static_cast<Taken *>(context);
        EXPECT_EQ(rgb[0], static_cast<unsigned char>(first_row));
        t->rows += count;
        t->control->cancel();
        return 1;
    };
    LargeRenderBuffers buffers;
    EXPECT_EQ(render_band_picture(pool, rows_renderer(16384, 300), cancel_after_first, &taken,
                                  &buffers, &control),
              LargeRenderResult::cancelled);
    EXPECT_EQ(taken.rows, 1);
    EXPECT_EQ(control.rows_done.load(), 1);
    // A control whose flag is set before the start renders nothing.
    taken.rows = 0;
    EXPECT_EQ(render_band_picture(pool, rows_renderer(64, 64), cancel_after_first, &taken, &buffers,
                                  &control),
              LargeRenderResult::cancelled);
    EXPECT_EQ(taken.rows, 0);
    band_pool_stop(pool);
}

} // namespace
