// The renderers' core, render_job: the whole frame from its job alone, and
// the record of the job each frame renderer ran.
#include "tests/core/core_fixture.h"

#include <vector>

namespace {

using RenderJobTest = CoreTest;

// A view whose pixel size is not its own (a tick after a failed discovery
// moves the edges but keeps the old pixel size), with markers on: the marker
// drawing then rewrites step_x after the frame has been rendered.
void show_moved_view_with_markers() {
    view = ViewRect{0.155f, -0.44f, 0.2475f, -0.2475f};
    step_x = 0.1 / 320;
    step_y = 0.1 / 240;
    target = ViewRect{0.0f, -0.1f, 0.05f, -0.05f};
    show_markers = 1;
}

struct Picture {
    std::vector<int16_t> counts;
    std::vector<int16_t> rgb;
};

Picture render_alone(RenderJob job) {
    Picture p;
    p.counts.resize(job.width * job.row_count);
    p.rgb.resize(3 * job.width * job.row_count);
    job.counts = p.counts.data();
    job.rgb = p.rgb.data();
    render_job(&job);
    return p;
}

// The recorded job, run on its own after every variable it could have read
// has been changed, gives the frame again: the Mandelbrot frame (without its
// markers, which only the wrapper draws) and the Julia frame, every rule and
// scheme.
TEST_F(RenderJobTest, TheRecordedJobAloneGivesTheFrameAgain) {
    for (int rule = 0; rule < 2; ++rule) {
        for (int scheme = 0; scheme < palette_count; ++scheme) {
            view = ViewRect{-0.7421f, -0.7451f, 0.133f, 0.1307f};
            set_pixel_size_of_view();
            circle_bailout = rule;
            palette_index = scheme;
            show_markers = 0;
            render_mandel();
            render_julia();
            const RenderJob mandel = last_frame(0)->job;
            const RenderJob julia = last_frame(1)->job;
            view = home_view;
            step_x = step_y = 1.0;
            circle_bailout = 1 - rule;
            palette_index = (scheme + 1) % palette_count;
            const Picture m = render_alone(mandel);
            const Picture j = render_alone(julia);
            EXPECT_EQ(m.counts,
                      std::vector<int16_t>(mandel_counts.values, mandel_counts.values + 320 * 240));
            EXPECT_EQ(m.rgb, std::vector<int16_t>(mandel_rgb.channels,
                                                  mandel_rgb.channels + 3 * 320 * 240));
            EXPECT_EQ(j.counts,
                      std::vector<int16_t>(julia_counts.values, julia_counts.values + 320 * 240));
            EXPECT_EQ(j.rgb,
                      std::vector<int16_t>(julia_rgb.channels, julia_rgb.channels + 3 * 320 * 240));
        }
    }
}

// The record keeps the pixel size the frame was rendered with, not the one
// the markers wrote afterwards, and the pixels they turned red.
TEST_F(RenderJobTest, TheRecordKeepsThePixelSizeTheFrameUsedAndTheMarkedPixels) {
    show_moved_view_with_markers();
    const double rendered_step_x = step_x;
    render_mandel();
    ASSERT_NE(step_x, rendered_step_x); // the markers recomputed it
    const FrameRecord *record = last_frame(0);
    EXPECT_EQ(record->rendered, 1);
    EXPECT_EQ(record->job.step_x, rendered_step_x);
    ASSERT_GT(record->marked_count, 0);
    for (int i = 0; i < record->marked_count; ++i) {
        EXPECT_EQ(mandel_rgb.channels[3 * record->marked_pixels[i]], 255);
    }
    show_markers = 0;
    render_mandel();
    EXPECT_EQ(last_frame(0)->marked_count, 0);
}

// A band is the picture's own job with its rows cut out: bands of a frame
// stacked give the frame.
TEST_F(RenderJobTest, BandsStackIntoTheWholeFrame) {
    view = ViewRect{-0.7421f, -0.7451f, 0.133f, 0.1307f};
    set_pixel_size_of_view();
    RenderJob whole = frame_render_job(0);
    const Picture frame = render_alone(whole);
    Picture stacked;
    for (int first = 0; first < 240; first += 7) {
        RenderJob band = whole;
        band.first_row = first;
        band.row_count = first + 7 <= 240 ? 7 : 240 - first;
        const Picture part = render_alone(band);
        stacked.counts.insert(stacked.counts.end(), part.counts.begin(), part.counts.end());
        stacked.rgb.insert(stacked.rgb.end(), part.rgb.begin(), part.rgb.end());
    }
    EXPECT_EQ(stacked.counts, frame.counts);
    EXPECT_EQ(stacked.rgb, frame.rgb);
}

} // namespace
