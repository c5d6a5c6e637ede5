// The worker pool and the large picture on it: every task runs once, and the
// picture's bytes are the same for every number of threads and equal to the
// bands rendered one after the other on this thread.
#include "bands/large_render.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(BandPool, EveryTaskRunsOnceInEveryRun) {
    for (int threads : {1, 2, 7}) {
        BandPool *pool = band_pool_start(threads);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(band_pool_threads(pool), threads);
        for (int count : {0, 1, 3, 100}) {
            std::vector<std::atomic<int>> runs(count);
            band_pool_run(
                pool, count,
                [](void *context, int index) {
                    (*static_cast<std::vector<std::atomic<int>> *>(context))[index] += 1;
                },
                &runs);
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(runs[i].load(), 1)
                    << threads << " threads, task " << i << " of " << count;
            }
        }
        band_pool_stop(pool);
    }
    EXPECT_EQ(band_pool_start(0), nullptr);
    EXPECT_EQ(band_pool_start(band_pool_thread_limit + 1), nullptr);
    EXPECT_GE(usable_processor_count(), 1);
}

// Two callers at once take turns: each run still runs each of its tasks once.
TEST(BandPool, CallersOnSeveralThreadsTakeTurns) {
    BandPool *pool = band_pool_start(3);
    ASSERT_NE(pool, nullptr);
    std::vector<std::atomic<int>> runs[2] = {std::vector<std::atomic<int>>(500),
                                             std::vector<std::atomic<int>>(300)};
    auto run_all = [&](int caller) {
        for (int repeat = 0; repeat < 200; ++repeat) {
            band_pool_run(
                pool, static_cast<int>(runs[caller].size()),
                [](void *context, int index) {
                    (*static_cast<std::vector<std::atomic<int>> *>(context))[index] += 1;
                },
                &runs[caller]);
        }
    };
    std::thread other(run_all, 1);
    run_all(0);
    other.join();
    for (const auto &caller : runs) {
        for (const std::atomic<int> &count : caller) {
            EXPECT_EQ(count.load(), 200);
        }
    }
    band_pool_stop(pool);
}

int append_rows(void *context, const unsigned char *rgb, int, int count) {
    std::string *bytes = static_cast<std::string *>(context);
    bytes->append(reinterpret_cast<const char *>(rgb), 3 * 173 * static_cast<size_t>(count));
    return 1;
}

// A Julia frame with markers would have none; the Mandelbrot frame of a
// boundary view with the target's markers on.
FrameRecord boundary_frame() {
    FrameRecord frame = {};
    frame.job.view = ViewRect{-0.7421f, -0.7451f, 0.133f, 0.1307f};
    frame.job.step_x = (-0.7421 - -0.7451) / 320;
    frame.job.step_y = (0.133 - 0.1307) / 240;
    frame.job.width = 320;
    frame.job.height = 240;
    frame.job.row_count = 240;
    frame.job.circle_bailout = 1;
    frame.job.palette_index = 2;
    frame.marked_count = 2;
    frame.marked_pixels[0] = 120 * 320 + 160;
    frame.marked_pixels[1] = 0;
    frame.rendered = 1;
    return frame;
}

TEST(LargeRender, TheBytesAreTheSameForEveryThreadCount) {
    const FrameRecord frame = boundary_frame();
    const int width = 173; // not a multiple of any band or vector
    const int height = 1311;
    // The bands one after the other, here.
    std::string expected;
    std::vector<int16_t> counts(width);
    std::vector<int16_t> rgb(3 * width);
    std::vector<unsigned char> bytes(3 * width);
    for (int row = 0; row < height; ++row) {
        render_large_band(&frame, width, height, row, 1, counts.data(), rgb.data());
        channels_to_bytes(rgb.data(), width, bytes.data());
        expected.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    for (int threads : {1, 2, 3, 8}) {
        BandPool *pool = band_pool_start(threads);
        ASSERT_NE(pool, nullptr);
        std::string picture;
        LargeRenderBuffers buffers;
        EXPECT_TRUE(
            render_large_picture(pool, &frame, width, height, append_rows, &picture, &buffers));
        EXPECT_TRUE(picture == expected) << threads << " threads";
        band_pool_stop(pool);
    }
}

TEST(LargeRender, RowsComeInOrderAndAConsumerCanStop) {
    const FrameRecord frame = boundary_frame();
    BandPool *pool = band_pool_start(3);
    ASSERT_NE(pool, nullptr);
    LargeRenderBuffers buffers;
    struct Seen {
        int next_row = 0;
        int calls = 0;
        int stop_after = 0;
    };
    auto consumer = [](void *context, const unsigned char *, int first_row, int count) {
        Seen *seen = static_cast<Seen *>(context);
        EXPECT_EQ(first_row, seen->next_row);
        seen->next_row += count;
        seen->calls += 1;
        return seen->calls == seen->stop_after ? 0 : 1;
    };
    // 16384 wide: a band a row.
    Seen all;
    EXPECT_TRUE(render_large_picture(pool, &frame, 16384, 600, consumer, &all, &buffers));
    EXPECT_EQ(all.next_row, 600);
    EXPECT_GT(all.calls, 1);
    Seen stopped;
    stopped.stop_after = 1;
    EXPECT_FALSE(render_large_picture(pool, &frame, 16384, 600, consumer, &stopped, &buffers));
    EXPECT_EQ(stopped.calls, 1);
    EXPECT_FALSE(render_large_picture(pool, &frame, 0, 600, consumer, &all, &buffers));
    EXPECT_FALSE(render_large_picture(pool, &frame, 16385, 1, consumer, &all, &buffers));
    band_pool_stop(pool);
}

} // namespace
