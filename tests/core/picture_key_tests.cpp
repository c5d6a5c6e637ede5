// "The same picture": the classic key changes with everything the picture
// depends on and nothing else, and gives back the frame and size it was
// made of; bytes that are no such key are refused.
#include "render/large_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The home view's frame, two pixels marked.
FrameRecord marked_frame() {
    FrameRecord frame = {};
    frame.rendered = 1;
    frame.job = RenderJob{ViewRect{1.0f, -2.0f, 1.2f, -1.2f},
                          3.0 / 320,
                          2.4 / 240,
                          320,
                          240,
                          0,
                          240,
                          1,
                          2,
                          0,
                          0.0f,
                          0.0f,
                          nullptr,
                          nullptr};
    frame.marked_count = 2;
    frame.marked_pixels[0] = 120 * 320 + 160;
    frame.marked_pixels[1] = 7;
    return frame;
}

TEST(PictureKey, ChangesWithWhatThePictureDependsOnOnly) {
    const FrameRecord frame = marked_frame();
    const PictureKey key = classic_picture_key(&frame, 640, 480);
    const struct {
        const char *change;
        std::function<void(FrameRecord &)> apply;
        bool same;
    } cases[] = {
        {"nothing", [](FrameRecord &) {}, true},
        {"rendered", [](FrameRecord &f) { f.rendered = 0; }, true},
        {"the band", [](FrameRecord &f) { f.job.first_row = 5, f.job.row_count = 1; }, true},
        {"a mark past the count", [](FrameRecord &f) { f.marked_pixels[2] = 9; }, true},
        {"left", [](FrameRecord &f) { f.job.view.left = -2.01f; }, false},
        {"right", [](FrameRecord &f) { f.job.view.right = 1.01f; }, false},
        {"top", [](FrameRecord &f) { f.job.view.top = 1.21f; }, false},
        {"bottom", [](FrameRecord &f) { f.job.view.bottom = -1.21f; }, false},
        {"step x", [](FrameRecord &f) { f.job.step_x *= 1.0000001; }, false},
        {"step y", [](FrameRecord &f) { f.job.step_y *= 1.0000001; }, false},
        {"frame width", [](FrameRecord &f) { f.job.width = 321; }, false},
        {"frame height", [](FrameRecord &f) { f.job.height = 241; }, false},
        {"rule", [](FrameRecord &f) { f.job.circle_bailout = 0; }, false},
        {"scheme", [](FrameRecord &f) { f.job.palette_index = 3; }, false},
        {"Julia", [](FrameRecord &f) { f.job.julia = 1; }, false},
        {"cr", [](FrameRecord &f) { f.job.cr = 0.25f; }, false},
        {"ci", [](FrameRecord &f) { f.job.ci = 0.25f; }, false},
        {"a mark", [](FrameRecord &f) { f.marked_pixels[1] = 8; }, false},
        {"the marks", [](FrameRecord &f) { f.marked_count = 1; }, false},
    };
    for (const auto &c : cases) {
        FrameRecord changed = frame;
        c.apply(changed);
        EXPECT_EQ(classic_picture_key(&changed, 640, 480) == key, c.same) << c.change;
        EXPECT_EQ(PictureKeyHash()(classic_picture_key(&changed, 640, 480)) ==
                      PictureKeyHash()(key),
                  c.same)
            << c.change;
    }
    EXPECT_NE(classic_picture_key(&frame, 641, 480), key);
    EXPECT_NE(classic_picture_key(&frame, 640, 481), key);
    EXPECT_EQ(classic_band_renderer(&frame, 640, 480).key, key);
}

TEST(PictureKey, GivesBackTheFrameAndSize) {
    const FrameRecord frame = marked_frame();
    const PictureKey key = classic_picture_key(&frame, 640, 480);
    FrameRecord back;
    int width = 0;
    int height = 0;
    ASSERT_EQ(classic_picture_of_key(key, &back, &width, &height), 1);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(classic_picture_key(&back, width, height), key);
    EXPECT_EQ(back.marked_count, 2);
    EXPECT_EQ(back.marked_pixels[1], 7);
}

TEST(PictureKey, RefusesBytesThatAreNoKey) {
    const FrameRecord frame = marked_frame();
    const std::string good = classic_picture_key(&frame, 640, 480).bytes;
    FrameRecord outside = frame;
    outside.marked_pixels[0] = 320 * 240;
    FrameRecord no_frame = frame;
    no_frame.job.width = 0;
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"longer", good + "x"},
        {"another tag", "deep" + good.substr(4)},
        {"too wide", classic_picture_key(&frame, 16385, 480).bytes},
        {"no height", classic_picture_key(&frame, 640, 0).bytes},
        {"a mark outside the frame", classic_picture_key(&outside, 640, 480).bytes},
        {"a frame of no size", classic_picture_key(&no_frame, 640, 480).bytes},
    };
    for (const auto &c : cases) {
        FrameRecord back;
        int width = 0;
        int height = 0;
        EXPECT_EQ(classic_picture_of_key(PictureKey{c.bytes}, &back, &width, &height), 0) << c.what;
    }
}

// The one slicing rule: whole rows of about band_pixels, at least one, no
// more than the picture has.
TEST(BandSlicing, RowsOfAboutBandPixels) {
    const struct {
        int width, height, rows;
    } cases[] = {
        {1, 1, 1},       {1, 100000, 16384}, {173, 1311, 94},
        {16384, 600, 1}, {16384, 1, 1},      {1000, 3, 3},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(large_band_rows(c.width, c.height), c.rows) << c.width << " x " << c.height;
    }
}

} // namespace
