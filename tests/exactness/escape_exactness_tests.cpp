// The vectorised renderers against the literal ones, pixel by pixel: escape
// values and colors of whole frames, on every engine path this machine runs,
// for the Mandelbrot set under both stopping rules and for the Julia set.
#include "tests/exactness/escape_scenes.h"
#include "tests/exactness/guard_pixels.h"

#include "render/escape_lanes.h"
#include "render/reference_render.h"
#include "render/render.h"
#include "view/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The count and color frames a renderer produced.
struct Frames {
    std::vector<int16_t> counts;
    std::vector<int16_t> rgb;
};

Frames copy_frames(const CountFrame &counts, const RgbFrame &rgb) {
    const size_t pixels = static_cast<size_t>(frame_width) * static_cast<size_t>(frame_height);
    Frames f;
    f.counts.assign(counts.values, counts.values + pixels);
    f.rgb.assign(rgb.channels, rgb.channels + 3 * pixels);
    return f;
}

// Describes the first differing pixel, or returns "" when the frames agree.
std::string difference(const Frames &expected, const Frames &actual) {
    for (size_t i = 0; i < expected.counts.size(); ++i) {
        if (expected.counts[i] != actual.counts[i]) {
            return "pixel " + std::to_string(i) + ": escape value " +
                   std::to_string(actual.counts[i]) + ", literal " +
                   std::to_string(expected.counts[i]);
        }
    }
    for (size_t i = 0; i < expected.rgb.size(); ++i) {
        if (expected.rgb[i] != actual.rgb[i]) {
            return "channel " + std::to_string(i) + ": " + std::to_string(actual.rgb[i]) +
                   ", literal " + std::to_string(expected.rgb[i]);
        }
    }
    return "";
}

void show(const Scene &s) {
    view = s.rect;
    step_x = s.step_x;
    step_y = s.step_y;
}

const char *path_name(int path) {
    const char *name = escape_path_name(path);
    return name != nullptr ? name : "unknown";
}

class EngineExactness : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (!escape_path_available(GetParam())) {
            GTEST_SKIP() << path_name(GetParam()) << " is not available on this processor";
        }
        fix_calendar_time(1);
        restore_initial_state();
        view_init();
    }

    void TearDown() override {
        escape_path_force(-1);
        frame_width = fixed_frame_width;
        frame_height = fixed_frame_height;
        circle_bailout = 1;
        palette_index = 0;
        unfix_calendar_time();
    }

    // Renders the scene literally and on the path under test, with both
    // stopping rules and the Julia set; every frame must agree exactly.
    void expect_same_frames(const Scene &s, int palette) {
        palette_index = palette;
        for (int rule = 0; rule < 2; ++rule) {
            circle_bailout = rule;
            show(s);
            render_mandel_literal();
            const Frames literal = copy_frames(mandel_counts, mandel_rgb);
            ASSERT_TRUE(escape_path_force(GetParam()));
            show(s);
            render_mandel();
            EXPECT_EQ(difference(literal, copy_frames(mandel_counts, mandel_rgb)), "")
                << s.name << ", " << (rule ? "circle" : "real-part") << " rule, scheme " << palette;
        }
        show(s);
        render_julia_literal();
        const Frames literal = copy_frames(julia_counts, julia_rgb);
        show(s);
        render_julia();
        EXPECT_EQ(difference(literal, copy_frames(julia_counts, julia_rgb)), "")
            << s.name << ", Julia, scheme " << palette;
    }
};

// The benchmark views at the program's frame size, and the view of the
// worst tick.
TEST_P(EngineExactness, FullFramesMatchTheLiteralRenderers) {
    const std::vector<Scene> all = scenes();
    for (int i = 0; i < 4; ++i) {
        expect_same_frames(all[i], i);
    }
}

// Every scene on a 64 x 48 frame (the pixel mapping is the same; smaller
// frames keep the literal side quick), each with its own color scheme. The
// scenes take their pixel size from the frame size in force.
TEST_P(EngineExactness, SeveralHundredViewsMatchTheLiteralRenderers) {
    frame_width = 64;
    frame_height = 48;
    const std::vector<Scene> all = scenes();
    for (size_t i = 0; i < all.size(); ++i) {
        // 6 is out of range: scheme_color's last case
        expect_same_frames(all[i], static_cast<int>(i % 7));
        if (HasFailure()) {
            return;
        }
    }
}

// Frames that do not fill the vectors evenly, down to a single pixel.
TEST_P(EngineExactness, OddFrameSizesMatch) {
    const int sizes[][2] = {{1, 1}, {3, 1}, {1, 7}, {5, 3}, {17, 13}, {320, 1}};
    for (const auto &size : sizes) {
        frame_width = size[0];
        frame_height = size[1];
        expect_same_frames(scene_around(-0.7436, 0.1318, 0.003, "boundary"), 1);
    }
}

// A band of rows is the whole frame's job with its own top row and height:
// bands of every height, stacked, give the whole frame's values exactly, on
// a view whose bottom and pixel size would round differently if a band were
// shifted to a bottom of its own.
TEST_P(EngineExactness, BandsOfRowsEqualTheWholeFrame) {
    ASSERT_TRUE(escape_path_force(GetParam()));
    const int width = 37;
    const int height = 29;
    const Scene s = scene_around(-0.7436, 0.1318, 0.003, "boundary");
    for (int kind : {escape_mandel_circle, escape_mandel_real_part, escape_julia}) {
        EscapeJob whole = {};
        whole.kind = kind;
        whole.width = width;
        whole.height = height;
        whole.top_row = height - 1;
        whole.step_x = s.step_x;
        whole.step_y = s.step_y;
        whole.left = s.rect.left;
        whole.bottom = s.rect.bottom;
        whole.cr = -0.75f;
        whole.ci = 0.13f;
        whole.color_table = color_table(3, kind == escape_julia);
        std::vector<int16_t> counts(width * height);
        std::vector<int16_t> rgb(3 * width * height);
        whole.counts = counts.data();
        whole.rgb = rgb.data();
        escape_frame(&whole);
        for (int band_height : {1, 2, 5, 13, height}) {
            std::vector<int16_t> band_counts(width * height);
            std::vector<int16_t> band_rgb(3 * width * height);
            for (int first = 0; first < height; first += band_height) {
                EscapeJob band = whole;
                band.height = std::min(band_height, height - first);
                band.top_row = height - 1 - first;
                band.counts = band_counts.data() + width * first;
                band.rgb = band_rgb.data() + 3 * width * first;
                escape_frame(&band);
            }
            EXPECT_EQ(band_counts, counts) << "kind " << kind << ", bands of " << band_height;
            EXPECT_EQ(band_rgb, rgb) << "kind " << kind << ", bands of " << band_height;
        }
    }
}

TEST_P(EngineExactness, PixelsThatNeedEachGuardMatch) {
    for (const GuardPixel &g : guard_pixels) {
        view = {g.x, g.x, g.y, g.y};
        step_x = 0.0;
        step_y = 0.0;
        circle_bailout = g.kind == escape_mandel_real_part ? 0 : 1;
        const int literal =
            g.kind == escape_julia ? julia_escape(0, 0, g.cr, g.ci) : mandel_escape(0, 0);
        ASSERT_EQ(literal, g.literal) << g.needs << ": the fixture no longer is what it was";
        ASSERT_TRUE(escape_path_force(GetParam()));
        int16_t count = 0;
        EscapeJob job = {};
        job.kind = g.kind;
        job.width = 1;
        job.height = 1;
        job.top_row = 0;
        job.left = g.x;
        job.bottom = g.y;
        job.cr = g.cr;
        job.ci = g.ci;
        job.counts = &count;
        job.color_table = color_table(0, g.kind == escape_julia);
        escape_frame(&job);
        EXPECT_EQ(count, literal) << g.needs;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EngineExactness,
                         ::testing::Values(escape_path_generic, escape_path_sse2, escape_path_avx2,
                                           escape_path_avx512),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(path_name(info.param));
                         });

TEST(EnginePaths, ForcingAPathTheProcessorLacksChangesNothing) {
    const int before = escape_path_current();
    for (int path = 0; path <= escape_path_avx512; ++path) {
        EXPECT_EQ(escape_path_force(path), escape_path_available(path));
        if (escape_path_available(path)) {
            EXPECT_EQ(escape_path_current(), path);
        }
    }
    EXPECT_EQ(escape_path_force(7), 0);
    escape_path_force(-1);
    EXPECT_EQ(escape_path_current(), before);
    EXPECT_TRUE(escape_path_available(escape_path_generic));
}

} // namespace
