// The vectorised renderers against the literal ones, pixel by pixel: escape
// values and colors of whole frames, on every engine path this machine runs,
// for the Mandelbrot set under both stopping rules and for the Julia set.
#include "render/escape_lanes.h"
#include "render/reference_render.h"
#include "render/render.h"
#include "view/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// A view and the pixel size the kernels use with it; degenerate cases set
// the pixel size on their own.
struct Scene {
    ViewRect rect;
    double step_x;
    double step_y;
    std::string name;
};

Scene scene_of(float right, float left, float top, float bottom, const std::string &name) {
    Scene s;
    s.rect = {right, left, top, bottom};
    s.step_x = (static_cast<double>(right) - static_cast<double>(left)) / frame_width;
    s.step_y = (static_cast<double>(top) - static_cast<double>(bottom)) / frame_height;
    s.name = name;
    return s;
}

Scene scene_around(double x, double y, double width, const std::string &name) {
    const double height = width * 0.75;
    return scene_of(static_cast<float>(x + width / 2), static_cast<float>(x - width / 2),
                    static_cast<float>(y + height / 2), static_cast<float>(y - height / 2), name);
}

// Every pixel with the same plane point (left, bottom): a pixel size of 0.
Scene scene_at(double x, double y, const std::string &name) {
    Scene s = scene_of(static_cast<float>(x), static_cast<float>(x), static_cast<float>(y),
                       static_cast<float>(y), name);
    s.step_x = 0.0;
    s.step_y = 0.0;
    return s;
}

// Points near the boundary of the set, where orbits are long and varied.
const double boundary_points[][2] = {
    {-0.7436, 0.1318},
    {-0.75, 0.0},
    {0.25, 0.0},
    {-1.25, 0.0},
    {-0.1011, 0.9563},
    {0.2925, 0.0149},
    {-1.7687, 0.0017},
    {-0.1592, -1.0317},
    {0.3602, -0.6413},
    {-0.5251, 0.5259},
    {-1.401155, 0.0},
    {0.001643721, 0.822467633},
    {-0.16070135, 1.0375665},
    {-0.77568377, 0.13646737},
    {-1.9999, 0.0},
    {0.4379, 0.3418},
};

// Several hundred seeded views: broad ones, zooms down to a few float
// steps per frame near the boundary, and views of every degenerate kind.
std::vector<Scene> scenes() {
    std::vector<Scene> list;
    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    list.push_back(scene_of(5.0f, -5.0f, 4.0f, -4.0f, "home"));
    list.push_back(scene_of(-0.1f, -0.2f, 0.05f, -0.05f, "inside"));
    list.push_back(scene_around(-0.7436, 0.1318, 0.003, "boundary"));
    // The tick after a failed discovery at the inside view: edges moved 5%
    // toward home, pixel size from before the move; its Julia parameter lies
    // on the real axis.
    Scene moved = scene_of(0.155f, -0.44f, 0.2475f, -0.2475f, "moved from inside");
    moved.step_x = list[1].step_x;
    moved.step_y = list[1].step_y;
    list.push_back(moved);

    for (int i = 0; i < 150; ++i) {
        const double x = -2.5 + 3.5 * unit(random);
        const double y = -1.5 + 3.0 * unit(random);
        const double width = std::pow(10.0, -6.0 + 7.0 * unit(random));
        list.push_back(scene_around(x, y, width, "broad " + std::to_string(i)));
    }
    for (int i = 0; i < 150; ++i) {
        const double *p = boundary_points[i % 16];
        const double x = p[0] + 1e-4 * (unit(random) - 0.5);
        const double y = p[1] + 1e-4 * (unit(random) - 0.5);
        // From about one float step of the center up to a few hundred.
        const double ulp =
            std::fabs(std::nextafter(static_cast<float>(x), 10.0f) - static_cast<float>(x));
        const double width = ulp * std::pow(10.0, 3.0 * unit(random));
        list.push_back(scene_around(x, y, width, "deep " + std::to_string(i)));
    }

    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float finf = std::numeric_limits<float>::infinity();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    list.push_back(scene_of(0.5f, 0.5f, 0.25f, -0.25f, "zero width"));
    list.push_back(scene_of(0.5f, -1.5f, 0.1f, 0.1f, "zero height"));
    list.push_back(scene_of(-2.0f, 1.0f, -1.0f, 1.0f, "flipped"));
    list.push_back(scene_of(finf, -2.0f, 1.0f, -1.0f, "infinite right"));
    list.push_back(scene_of(1.0f, -finf, 1.0f, -1.0f, "infinite left"));
    list.push_back(scene_of(1.0f, -2.0f, finf, -finf, "infinite top and bottom"));
    list.push_back(scene_of(fnan, -2.0f, 1.0f, -1.0f, "NaN right"));
    list.push_back(scene_of(1.0f, fnan, 1.0f, -1.0f, "NaN left"));
    list.push_back(scene_of(1.0f, -2.0f, fnan, fnan, "NaN top and bottom"));
    list.push_back(scene_of(big, -big, big, -big, "largest floats"));
    list.push_back(scene_of(1e30f, 1e20f, 1e25f, -1e25f, "huge"));
    list.push_back(scene_of(1e19f, -1e19f, 1e19f, -1e19f, "squares overflow single"));
    list.push_back(scene_of(40 * tiny, 0.0f, 30 * tiny, 0.0f, "subnormal"));
    list.push_back(scene_of(1e-20f, -1e-20f, 1e-20f, -1e-20f, "tiny"));

    // Single points, each over a whole frame: worked examples, the edges of
    // the stopping tests and non-finite values.
    const double points[][2] = {
        {0.0, 0.0},  {1.0, 0.0},   {3.0, 0.0},    {-2.0, 0.0},      {-3.0, 0.0},
        {2.0, 0.0},  {0.0, 2.0},   {-2.0, 1e-30}, {0.25, 0.0},      {-0.75, 0.0},
        {-1.0, 0.0}, {0.0, 1.0},   {-0.1, 0.65},  {1e-45, 1e-45},   {-0.0, -0.0},
        {inf, 0.0},  {-inf, 0.0},  {0.0, inf},    {nan, 0.0},       {0.0, nan},
        {1e30, 0.0}, {-1e30, 0.0}, {-1e19, 1e19}, {1.9999999, 0.0}, {-1.5, 1.3},
    };
    for (const auto &p : points) {
        char name[64];
        std::snprintf(name, sizeof name, "point %g%+gi", p[0], p[1]);
        list.push_back(scene_at(p[0], p[1], name));
    }
    Scene odd = scene_of(1.0f, -1.0f, 1.0f, -1.0f, "infinite pixel size");
    odd.step_x = inf;
    odd.step_y = -inf;
    list.push_back(odd);
    odd.name = "NaN pixel size";
    odd.step_x = nan;
    odd.step_y = 0.01;
    list.push_back(odd);
    odd.name = "huge pixel size";
    odd.step_x = 1e300;
    odd.step_y = -1e300;
    list.push_back(odd);
    return list;
}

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

// Pixels that each need one guard of the engine (a condition of the cycle
// checks, a rounding, a sweep): without it the engine would give them another
// value (scripts/mutants.sh breaks each guard in turn and expects these to
// fail).
struct GuardPixel {
    const char *needs;
    int kind;
    float x, y;   // the pixel's plane point: c, or z0 for the Julia set
    float cr, ci; // the Julia parameter
    int literal;  // the literal kernel's escape value
};

const GuardPixel guard_pixels[] = {
    // Not a cycle check: a boundary orbit whose count changes (157 to 156)
    // when 2 r1 zi + ci is fused into one rounding.
    {"2 r1 zi and + ci rounded apart", escape_mandel_circle, 0x1.2b8ecap-2f, 0x1.f34778p-7f, 0, 0,
     157},
    // On the real axis zi stays 0, so every imaginary part matches Brent's
    // saved state; the orbit creeps past 1/4 and escapes late.
    {"the real parts compared with Brent's saved state", escape_mandel_circle, 0.252f, 0.0f, 0, 0,
     69},
    {"the real parts compared with Brent's saved state (real-part rule)", escape_mandel_real_part,
     0.252f, 0.0f, 0, 0, 68},
    // Not a cycle check either: under the real-part rule zi may grow without
    // bound while zr stays below 2; here the squares pass the singles' range
    // and convert to infinity, which rounding by other means than the
    // conversions would not do (the orbit would run on 3 passes).
    {"the squares converted to single past its range (real-part rule)", escape_mandel_real_part,
     -2.0f, -0x1.4cccccp-1f, 0, 0, 9},
    // zr sits exactly on a fixed point of the rounded real map (repelling:
    // 2 x = 3.65) while a tiny zi grows, until zi moves it and the orbit
    // escapes: the real part repeats, the imaginary part does not, at two
    // passes, at the previous check and in the rule for decaying zi.
    {"the imaginary parts compared two passes back, at the previous check, and zi no larger",
     escape_julia, 0x1.d2a7fcp+0f, 0x1.4484cp-100f, -0x1.800004p+0f, 0.0f, 8 * 55},
    // A tiny zi shrinks while zr creeps through the bottleneck past 1/4:
    // negligible and shrinking, but the real part never repeats.
    {"the real part back where it was in the rule for decaying zi", escape_julia, 0.0f, 1e-10f,
     0.26f, 0.0f, 8 * 31},
    // Past 1/4 (0.2528) zr turns at its lowest point in the bottleneck: the
    // real parts a pass either side of the turn are equal and zi shrinks
    // (4 r1 r1 = 0.82), but zi^2 is 2^-5.2 of zr^2 and the orbit escapes at
    // 248. Either negligibility condition alone would do; neither, no.
    {"zi negligible in one of the last two passes in the rule for decaying zi", escape_julia,
     -0x1.05c61cp-1f, -0x1.5adc5p-4f, 0x1.02d468p-2f, 0.0f, 8 * 248},
    // A cycle of the rounded real map of period 18 through the pixel, whose
    // last point lies outside the circle (a parameter beyond -2 maps it back
    // inside): at the first check the state equals the start, but the
    // squares of that last point have not been tested yet.
    {"the pending sum below 4", escape_julia, 0x1.faf7b4p+0f, 0.0f, -0x1.030d96p+1f, 0.0f, 8 * 18},
    // zr sits on the fixed point -1 of z^2 - 2 while zi, just below the
    // repelling fixed point ci / 3 of its own map, shrinks over the last two
    // passes before the check; it then grows until the orbit leaves and
    // escapes. A parameter off the real axis has no rule for decaying zi.
    {"the rule for decaying zi kept to the real axis", escape_julia, -1.0f, 0x1.555554p-42f, -2.0f,
     0x1p-40f, 8 * 68},
    // A frame that rounds by splitting runs in two sweeps; these pixels lie
    // near the imaginary axis, off the real one, and must fall in one of them.
    {"a Mandelbrot pixel near the imaginary axis in one sweep", escape_mandel_circle, 0x1p-10f,
     0.65f, 0, 0, 24},
    {"a Julia start on the imaginary axis in one sweep", escape_julia, 0.0f, 0.5f, -0.75f, 0.1f,
     8 * 68},
};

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
