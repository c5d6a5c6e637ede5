// The large picture: the frame itself at the frame's size, the frame's
// pixels at every other pixel at twice the size, any pixel of odd sizes
// against the literal kernels, and the markers scaled.
#include "render/large_picture.h"

#include "tests/core/core_fixture.h"

#include <random>
#include <string>
#include <vector>

namespace {

using LargePictureTest = CoreTest;

struct Picture {
    int width;
    int height;
    std::vector<int16_t> counts;
    std::vector<int16_t> rgb;
};

Picture large(const FrameRecord &frame, int width, int height) {
    Picture p{width, height, {}, {}};
    p.counts.resize(static_cast<size_t>(width) * height);
    p.rgb.resize(3 * p.counts.size());
    // In uneven bands, as the pool cuts them.
    for (int first = 0; first < height; first += 37) {
        const int rows = first + 37 <= height ? 37 : height - first;
        render_large_band(&frame, width, height, first, rows, &p.counts[size_t{1} * first * width],
                          &p.rgb[size_t{3} * first * width]);
    }
    return p;
}

// The frames to compare: every rule and scheme, markers on, the Julia frame.
struct Shown {
    int julia;
    int rule;
    int scheme;
};

std::vector<Shown> every_frame() {
    std::vector<Shown> list;
    for (int scheme = 0; scheme < palette_count; ++scheme) {
        list.push_back({0, 1, scheme});
        list.push_back({0, 0, scheme});
        list.push_back({1, 1, scheme});
    }
    return list;
}

std::string name_of(const Shown &s) {
    return std::string(s.julia  ? "Julia"
                       : s.rule ? "circle rule"
                                : "real-part rule") +
           ", scheme " + std::to_string(s.scheme);
}

// Renders the frame as a tick does, at a view near the boundary with the
// target and a stacked target in sight, and returns its record.
FrameRecord render_shown(const Shown &s) {
    view = ViewRect{-0.7421f, -0.7451f, 0.133f, 0.1307f};
    set_pixel_size_of_view();
    target = ViewRect{-0.7430f, -0.7434f, 0.1321f, 0.1318f};
    target_stack[0] = ViewRect{-0.7440f, -0.7450f, 0.1310f, 0.1308f};
    target_depth = 1;
    circle_bailout = s.rule;
    palette_index = s.scheme;
    show_markers = 1;
    if (s.julia) {
        render_julia();
    } else {
        render_mandel();
    }
    return *last_frame(s.julia);
}

TEST_F(LargePictureTest, AtTheFrameSizeItIsTheFrame) {
    for (const Shown &s : every_frame()) {
        const FrameRecord frame = render_shown(s);
        const Picture p = large(frame, 320, 240);
        const CountFrame counts = s.julia ? julia_counts : mandel_counts;
        const RgbFrame rgb = s.julia ? julia_rgb : mandel_rgb;
        EXPECT_EQ(p.counts, std::vector<int16_t>(counts.values, counts.values + 320 * 240))
            << name_of(s);
        EXPECT_EQ(p.rgb, std::vector<int16_t>(rgb.channels, rgb.channels + 3 * 320 * 240))
            << name_of(s);
    }
}

TEST_F(LargePictureTest, AtTwiceTheSizeEveryOtherPixelIsTheFrames) {
    for (const Shown &s : every_frame()) {
        const FrameRecord frame = render_shown(s);
        const Picture p = large(frame, 640, 480);
        const int16_t *counts = s.julia ? julia_counts.values : mandel_counts.values;
        const int16_t *rgb = s.julia ? julia_rgb.channels : mandel_rgb.channels;
        int differences = 0;
        for (int r = 0; r < 240; ++r) {
            for (int c = 0; c < 320; ++c) {
                // Kernel row r is storage row 239 - r; kernel row 2r of the
                // picture is its storage row 479 - 2r.
                const size_t in_frame = static_cast<size_t>(239 - r) * 320 + c;
                const size_t in_picture = static_cast<size_t>(479 - 2 * r) * 640 + 2 * c;
                differences += p.counts[in_picture] != counts[in_frame];
                for (int k = 0; k < 3; ++k) {
                    differences += p.rgb[3 * in_picture + k] != rgb[3 * in_frame + k];
                }
            }
        }
        EXPECT_EQ(differences, 0) << name_of(s);
    }
}

// Seeded random pixels of a picture of odd size, each against the literal
// kernel at the picture's pixel size, and its colour against scheme_color.
TEST_F(LargePictureTest, PixelsOfOddSizesAreTheLiteralKernels) {
    std::mt19937 random(19);
    const int sizes[][2] = {{1001, 751}, {1, 1}, {7, 3}, {333, 1}};
    // The kernels do not depend on the scheme: two schemes, every kind.
    for (const Shown &s : {Shown{0, 1, 0}, Shown{0, 0, 3}, Shown{1, 1, 5}}) {
        FrameRecord frame = render_shown(s);
        frame.marked_count = 0; // the markers are another test's
        for (const auto &size : sizes) {
            const int width = size[0];
            const int height = size[1];
            const Picture p = large(frame, width, height);
            // The literal kernels read the view state.
            view = frame.job.view;
            step_x = frame.job.step_x * (320.0 / width);
            step_y = frame.job.step_y * (240.0 / height);
            circle_bailout = frame.job.circle_bailout;
            for (int i = 0; i < 200; ++i) {
                const int c = static_cast<int>(random() % width);
                const int storage_row = static_cast<int>(random() % height);
                const int r = height - 1 - storage_row;
                const int e =
                    s.julia ? julia_escape(c, r, frame.job.cr, frame.job.ci) : mandel_escape(c, r);
                const size_t at = static_cast<size_t>(storage_row) * width + c;
                ASSERT_EQ(p.counts[at], e) << name_of(s) << ", " << width << " x " << height
                                           << ", pixel (" << c << ", " << r << ")";
                int16_t color[3] = {};
                scheme_color(s.scheme, e, color);
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(p.rgb[3 * at + k], color[k]) << name_of(s);
                }
            }
        }
    }
}

// The red pixels the markers add are the frame's marked pixels scaled: a
// block of W / 320 x H / 240 pixels each, at least one.
TEST_F(LargePictureTest, MarkersAreScaledAndAtLeastOnePixelWide) {
    const FrameRecord marked = render_shown({0, 1, 2});
    ASSERT_GT(marked.marked_count, 0);
    FrameRecord unmarked = marked;
    unmarked.marked_count = 0;
    const int sizes[][2] = {{960, 720}, {100, 75}, {1001, 751}};
    for (const auto &size : sizes) {
        const int width = size[0];
        const int height = size[1];
        const Picture with = large(marked, width, height);
        const Picture without = large(unmarked, width, height);
        std::vector<char> expected(static_cast<size_t>(width) * height, 0);
        for (int i = 0; i < marked.marked_count; ++i) {
            const int c = marked.marked_pixels[i] % 320;
            const int r = 239 - marked.marked_pixels[i] / 320;
            const int c0 = c * width / 320;
            const int c1 = std::max((c + 1) * width / 320, c0 + 1);
            const int r0 = r * height / 240;
            const int r1 = std::max((r + 1) * height / 240, r0 + 1);
            for (int y = r0; y < r1; ++y) {
                for (int x = c0; x < c1; ++x) {
                    expected[static_cast<size_t>(height - 1 - y) * width + x] = 1;
                }
            }
        }
        int wrong = 0;
        for (size_t p = 0; p < expected.size(); ++p) {
            const int16_t red = expected[p] ? 255 : without.rgb[3 * p];
            wrong += with.rgb[3 * p] != red || with.rgb[3 * p + 1] != without.rgb[3 * p + 1] ||
                     with.rgb[3 * p + 2] != without.rgb[3 * p + 2];
        }
        EXPECT_EQ(wrong, 0) << width << " x " << height;
        EXPECT_EQ(with.counts, without.counts);
    }
}

// The picture is made of the frame as rendered, not of what the view state
// says afterwards.
TEST_F(LargePictureTest, ItIsMadeOfTheRecordedFrameNotOfTheStateNow) {
    const FrameRecord frame = render_shown({0, 1, 4});
    const Picture before = large(large_picture_source(0), 64, 48);
    view = home_view;
    step_x = 1.0;
    palette_index = 1;
    circle_bailout = 0;
    EXPECT_EQ(large(large_picture_source(0), 64, 48).rgb, before.rgb);
    EXPECT_EQ(large(frame, 64, 48).rgb, before.rgb);
}

// The pipeline's renderer colours the escape values through the classic
// colouring: the bytes are the low 8 bits of the channels, for every scheme
// and kind, marks included.
TEST_F(LargePictureTest, TheBandRendererGivesTheBytesOfTheChannels) {
    const int width = 333;
    const int height = 211;
    for (const Shown &s : every_frame()) {
        const FrameRecord frame = render_shown(s);
        const Picture p = large(frame, width, height);
        std::vector<unsigned char> expected(p.rgb.size());
        channels_to_bytes(p.rgb.data(), p.counts.size(), expected.data());
        const BandRenderer renderer = classic_band_renderer(&frame, width, height);
        std::vector<unsigned char> bytes(expected.size());
        std::vector<int16_t> scratch(p.counts.size());
        for (int first = 0; first < height; first += 50) {
            const int rows = first + 50 <= height ? 50 : height - first;
            ASSERT_EQ(renderer.render_rows(&renderer, first, rows, scratch.data(),
                                           &bytes[size_t{3} * first * width], nullptr),
                      1);
        }
        EXPECT_TRUE(bytes == expected) << name_of(s);
    }
}

} // namespace
