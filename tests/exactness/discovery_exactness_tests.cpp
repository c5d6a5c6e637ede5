// The fast target discovery against the literal one: from the same state,
// both must leave the same target, stack, depth, pixel size and generator
// state, on rendered frames, empty ones and frames built to have exactly
// one, a few or no reachable interesting pixels.
#include "autopilot/autopilot.h"
#include "autopilot/discovery_parts.h"
#include "autopilot/interest_table.h"
#include "render/render.h"
#include "view/random.h"
#include "view/random_skip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Everything discovery may write.
struct Outcome {
    ViewRect target;
    int depth;
    ViewRect stack[target_stack_capacity];
    double step_x;
    double step_y;
    uint32_t random_state;
};

Outcome capture() {
    Outcome o;
    std::memset(&o, 0, sizeof o);
    o.target = target;
    o.depth = target_depth;
    std::memcpy(o.stack, target_stack, sizeof o.stack);
    o.step_x = step_x;
    o.step_y = step_y;
    o.random_state = random_state;
    return o;
}

void restore(const Outcome &o) {
    target = o.target;
    target_depth = o.depth;
    std::memcpy(target_stack, o.stack, sizeof o.stack);
    step_x = o.step_x;
    step_y = o.step_y;
    random_state = o.random_state;
}

std::string describe(const Outcome &o) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "target (%.9g, %.9g, %.9g, %.9g) depth %d top (%.9g, %.9g) step %.17g %.17g "
                  "random %u",
                  o.target.right, o.target.left, o.target.top, o.target.bottom, o.depth,
                  o.depth > 0 ? o.stack[o.depth - 1].right : 0.0f,
                  o.depth > 0 ? o.stack[o.depth - 1].top : 0.0f, o.step_x, o.step_y,
                  static_cast<unsigned>(o.random_state));
    return text;
}

int pixel_count() {
    return frame_width * frame_height;
}

class DiscoveryExactness : public ::testing::Test {
  protected:
    void SetUp() override {
        fix_calendar_time(1);
        restore_initial_state();
        view_init();
    }

    void TearDown() override {
        frame_width = fixed_frame_width;
        frame_height = fixed_frame_height;
        unfix_calendar_time();
    }

    // Runs both discoveries from the current state; returns the outcome of
    // the fast one after checking it equals the literal one bit for bit.
    Outcome expect_same_discovery(const std::string &what) {
        const float width = static_cast<float>(static_cast<double>(view.right) - view.left);
        const float height = static_cast<float>(static_cast<double>(view.top) - view.bottom);
        const Outcome before = capture();
        discover_target_literal(width, height);
        const Outcome literal = capture();
        restore(before);
        discover_target(width, height);
        const Outcome fast = capture();
        EXPECT_EQ(std::memcmp(&literal, &fast, sizeof literal), 0)
            << what << "\n literal " << describe(literal) << "\n fast    " << describe(fast);
        return fast;
    }

    void fill(int16_t value) {
        for (int i = 0; i < pixel_count(); ++i) {
            mandel_counts.values[i] = value;
        }
    }

    // An interesting pixel at index p of a frame of zeros: a middling value
    // whose neighbours all differ, with equal upper corners (allowed).
    void plant(int p) {
        int16_t *c = mandel_counts.values;
        const int w = frame_width;
        c[p] = 60;
        c[p - w - 1] = 1;
        c[p - w] = 2;
        c[p - w + 1] = 1;
        c[p - 1] = 3;
        c[p + 1] = 4;
        c[p + w - 1] = 5;
        c[p + w] = 6;
        c[p + w + 1] = 7;
    }

    // A reachable pixel away from the border, drawn at random.
    int reachable_pixel(std::mt19937 &random) {
        for (;;) {
            const int p = draw_index(static_cast<int>(random() % 32768));
            const int column = p % frame_width;
            const int row = p / frame_width;
            if (column > 1 && column < frame_width - 2 && row > 1 && row < frame_height - 2) {
                return p;
            }
        }
    }
};

TEST(RandomSkip, EqualsDrawingOneByOne) {
    const uint32_t counts[] = {0, 1, 2, 3, 7, 1000, 65535, 65536, 1999999, 2000000};
    for (uint32_t seed : {0u, 1u, 1766400000u, 0xffffffffu}) {
        for (uint32_t n : counts) {
            random_seed(seed);
            for (uint32_t i = 0; i < n; ++i) {
                random_draw();
            }
            const uint32_t drawn = random_state;
            random_seed(seed);
            random_skip(n);
            EXPECT_EQ(random_state, drawn) << "seed " << seed << ", " << n << " draws";
        }
    }
}

// The whole-frame table against is_interesting at every index, the one
// past the last pixel included, on frames dense with candidates.
TEST_F(DiscoveryExactness, InterestTableEqualsIsInterestingEverywhere) {
    std::mt19937 random(7);
    const int sizes[][2] = {{320, 240}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {17, 5}, {5, 17}};
    for (const auto &size : sizes) {
        frame_width = size[0];
        frame_height = size[1];
        for (int round = 0; round < 12; ++round) {
            // Narrow alphabets make equal neighbours common; wide ones rare.
            const int low = round % 3 == 0 ? 40 : 45;
            const int span = 3 + (round * 7) % 60;
            for (int i = 0; i < pixel_count(); ++i) {
                mandel_counts.values[i] = static_cast<int16_t>(low + random() % span);
            }
            const uint8_t *table = interest_table_build();
            ASSERT_NE(table, nullptr);
            int mismatches = 0;
            int found = 0;
            for (int i = 0; i <= pixel_count(); ++i) {
                mismatches += table[i] != is_interesting(i);
                found += table[i];
            }
            EXPECT_EQ(mismatches, 0) << size[0] << " x " << size[1] << ", round " << round;
            if (size[0] == 320 && span > 10) {
                EXPECT_GT(found, 0); // the frames do exercise the positive case
            }
        }
    }
}

// Rendered frames of views the autopilot meets, stack empty or full.
TEST_F(DiscoveryExactness, RenderedFramesGiveTheLiteralResult) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 40; ++i) {
        const double x = -2.0 + 2.5 * unit(random);
        const double y = -1.2 + 2.4 * unit(random);
        const double w = i == 0 ? 10.0 : std::pow(10.0, -5.0 * unit(random));
        view = {static_cast<float>(x + w / 2), static_cast<float>(x - w / 2),
                static_cast<float>(y + w * 0.375), static_cast<float>(y - w * 0.375)};
        set_pixel_size_of_view();
        circle_bailout = i % 3 != 0;
        render_mandel();
        target_depth = i % 4 == 0 ? target_stack_capacity : i % 5;
        random_seed(static_cast<uint32_t>(random()));
        expect_same_discovery("rendered view " + std::to_string(i));
    }
}

// No reachable interesting pixel: all 2,000,000 probes, home view, empty
// stack; the generator must end where the literal loop leaves it.
TEST_F(DiscoveryExactness, FramesWithoutInterestingPixelsFailLikeTheLiteralLoop) {
    std::mt19937 random(5);
    struct Case {
        const char *name;
        int16_t background;
        int unreachable_plant;
    };
    const Case cases[] = {{"inside the set", 256, 0},
                          {"all zero", 0, 0},
                          {"uniform middling", 60, 0},
                          {"one unreachable interesting pixel", 0, 1}};
    for (const Case &c : cases) {
        fill(c.background);
        if (c.unreachable_plant) {
            std::vector<char> reachable(static_cast<size_t>(pixel_count()) + 1, 0);
            for (int r = 0; r < 32768; ++r) {
                reachable[static_cast<size_t>(draw_index(r))] = 1;
            }
            int p = 5 * frame_width + 5;
            while (reachable[static_cast<size_t>(p)]) {
                ++p;
            }
            plant(p);
            ASSERT_EQ(is_interesting(p), 1);
        }
        target_depth = 7;
        random_seed(static_cast<uint32_t>(random()));
        const Outcome o = expect_same_discovery(c.name);
        EXPECT_EQ(o.depth, 0) << c.name;
        EXPECT_EQ(std::memcmp(&o.target, &home_view, sizeof home_view), 0) << c.name;
    }
}

// One reachable interesting pixel: found twice, it gives a target and a
// stacked entry that are equal. Storage row 120 of the home view lies at
// y = 0.0 and is never kept: the search then fails after the whole budget,
// with the pixel size written at every hit.
TEST_F(DiscoveryExactness, ExactlyOneOrAFewInterestingPixels) {
    std::mt19937 random(3);
    for (int i = 0; i < 12; ++i) {
        fill(0);
        const int planted = 1 + i % 3;
        for (int k = 0; k < planted; ++k) {
            plant(reachable_pixel(random));
        }
        random_seed(static_cast<uint32_t>(random()));
        target_depth = i % 2 == 0 ? 0 : target_stack_capacity;
        const Outcome o =
            expect_same_discovery(std::to_string(planted) + " planted, round " + std::to_string(i));
        if (planted == 1) {
            ASSERT_GT(o.depth, 0);
            EXPECT_EQ(std::memcmp(&o.target, &o.stack[o.depth - 1], sizeof o.target), 0);
        }
    }

    view = home_view;
    step_x = 10.0 / 320;
    step_y = 8.0 / 240;
    fill(0);
    int p = -1;
    for (int r = 0; r < 32768 && p < 0; ++r) {
        const int q = draw_index(r);
        if (q / frame_width == 120 && q % frame_width > 2 && q % frame_width < 317) {
            p = q;
        }
    }
    ASSERT_GE(p, 0);
    plant(p);
    step_x = step_y = 0.125; // discovery must overwrite them at every hit
    const Outcome o = expect_same_discovery("one pixel at y = 0.0");
    EXPECT_EQ(o.depth, 0);
    EXPECT_EQ(o.step_y, 8.0 / 240);
}

} // namespace
