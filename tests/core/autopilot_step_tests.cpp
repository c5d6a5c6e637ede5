// The autopilot step's edge cases: request first, pop or discovery by the
// random threshold, reset beating arrival, the rounded 5% move, the
// tolerances, and the diagnostics after 200 moves.
#include "tests/core/core_fixture.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Puts the generator where its next draw returns r.
void set_next_draw(int r) {
    uint32_t inverse = 1103515245u; // Newton's iteration for the inverse mod 2^32
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 1103515245u * inverse;
    }
    const uint32_t next_state = static_cast<uint32_t>(r) << 16;
    random_state = (next_state - 12345u) * inverse;
}

class AutopilotStepTest : public CoreTest {
  protected:
    // Arrived at a target away from home, no guard holding, one stacked
    // alternative, and a count frame without any interesting pixel.
    void arrive_with_one_alternative() {
        // 2.5 / 320 and 1.875 / 240 are both 2^-7: pixel sizes that are floats.
        view = ViewRect{1.25f, -1.25f, 0.9375f, -0.9375f};
        target = view;
        prev_view = ViewRect{1.5f, -1.5f, 1.0f, -1.0f};
        target_stack[0] = alternative;
        target_depth = 1;
        fill_counts(0);
    }
    const ViewRect alternative = {0.5f, 0.25f, 0.5f, 0.25f};
};

TEST_F(AutopilotStepTest, SetNextDrawHelper) {
    for (int r : {0, 13106, 13107, 32767}) {
        set_next_draw(r);
        EXPECT_EQ(random_draw(), r);
    }
}

TEST_F(AutopilotStepTest, RequestIsAppliedFirst) {
    autopilot_request = 1;
    const ViewRect prev = prev_view;
    autopilot_step(); // switches off: no move
    EXPECT_EQ(autopilot_on, 0);
    EXPECT_EQ(autopilot_request, 0);
    EXPECT_TRUE(same_rect(view, home_view));
    EXPECT_TRUE(same_rect(prev_view, prev));

    target = ViewRect{1.0f, -1.0f, 1.0f, -1.0f};
    prev_view = ViewRect{9.0f, -9.0f, 9.0f, -9.0f};
    last_step_x = 0.0f;
    autopilot_request = 1;
    autopilot_step(); // switches on: moves in the same call
    EXPECT_EQ(autopilot_on, 1);
    EXPECT_EQ(view.right, 4.80000019f);
    EXPECT_TRUE(same_rect(prev_view, home_view));
}

TEST_F(AutopilotStepTest, ThresholdBetweenDiscoveryAndPop) {
    arrive_with_one_alternative();
    set_next_draw(13107);
    autopilot_step();
    EXPECT_EQ(target_depth, 0);
    // The popped target, then the first move toward it.
    EXPECT_EQ(target.right, alternative.right);
    EXPECT_EQ(stuck_ticks, 1);

    arrive_with_one_alternative();
    set_next_draw(13106);
    autopilot_step(); // discovery on an empty frame fails
    EXPECT_EQ(target_depth, 0);
    EXPECT_TRUE(same_rect(target, home_view));
}

TEST_F(AutopilotStepTest, NoDrawBeforeDiscoveryWhenTheStackIsEmpty) {
    arrive_with_one_alternative();
    target_depth = 0;
    set_next_draw(32767); // would pop if drawn; first probe is index 76800
    const uint32_t before = random_state;
    autopilot_step();
    uint32_t expected = before;
    for (int i = 0; i < 2000000; ++i) {
        expected = expected * 1103515245u + 12345u;
    }
    EXPECT_EQ(random_state, expected);
}

TEST_F(AutopilotStepTest, ResetBeatsArrival) {
    struct Guard {
        const char *name;
        void (*apply)();
    };
    const Guard guards[] = {
        {"last_step_x", [] { last_step_x = 0.0078125f; }},
        {"last_step_y", [] { last_step_y = 0.0078125f; }},
        {"target width", [] { target.left = target.right; }},
        {"target height", [] { target.bottom = target.top; }},
        {"prev left", [] { prev_view.left = view.left; }},
        {"prev right", [] { prev_view.right = view.right; }},
        {"prev bottom", [] { prev_view.bottom = view.bottom; }},
        {"prev top", [] { prev_view.top = view.top; }},
    };
    for (const Guard &g : guards) {
        arrive_with_one_alternative();
        g.apply();
        stuck_ticks = 50;
        const uint32_t before = random_state;
        autopilot_step();
        EXPECT_EQ(random_state, before) << g.name;
        EXPECT_EQ(target_depth, 0) << g.name;
        EXPECT_EQ(stuck_ticks, 1) << g.name; // reset to 0, then the move
    }
}

// The first float above `from` whose distance from it, in double, is at
// least `distance`.
float first_float_at_distance(float from, double distance) {
    float t = static_cast<float>(from + distance);
    while (static_cast<double>(t) - from < distance) {
        t = std::nextafter(t, 1e30f);
    }
    while (static_cast<double>(std::nextafter(t, from)) - from >= distance) {
        t = std::nextafter(t, from);
    }
    return t;
}

TEST_F(AutopilotStepTest, TolerancesAtHomeViewAreStrict) {
    // x tolerance 1.09375, y tolerance single(35 x 8/240) = 1.16666663.
    const float x_edge = first_float_at_distance(5.0f, 1.09375);
    const float y_edge = first_float_at_distance(4.0f, static_cast<double>(1.16666663f));
    EXPECT_EQ(x_edge, 6.09375f);
    struct Case {
        float right;
        float top;
        int arrived;
    };
    const Case cases[] = {{x_edge, 4.0f, 0},
                          {std::nextafter(x_edge, 0.0f), 4.0f, 1},
                          {5.0f, y_edge, 0},
                          {5.0f, std::nextafter(y_edge, 0.0f), 1}};
    for (const Case &c : cases) {
        view = home_view;
        prev_view = ViewRect{10.0f, -10.0f, 8.0f, -8.0f};
        target = home_view;
        target.right = c.right;
        target.top = c.top;
        target_depth = 0;
        last_step_x = 0.0f;
        last_step_y = 0.0f;
        fill_counts(0);
        stuck_ticks = 7;
        autopilot_step();
        // Arrival runs discovery, which fails on the empty frame.
        EXPECT_EQ(stuck_ticks, c.arrived ? 1 : 8) << c.right << " " << c.top;
    }
}

TEST_F(AutopilotStepTest, MoveRoundsTheStepBeforeAdding) {
    target = ViewRect{1.0f, -1.0f, 1.0f, -1.0f};
    autopilot_step();
    EXPECT_EQ(view.right, 4.80000019f);
    EXPECT_EQ(view.right, static_cast<float>(5.0 + static_cast<float>(-0.2)));
    EXPECT_EQ(view.left, -4.80000019f);
    EXPECT_EQ(view.top, static_cast<float>(4.0 + static_cast<float>(-3.0 * 0.05)));
    EXPECT_EQ(last_step_x, 0.03125f);
    EXPECT_EQ(last_step_y, static_cast<float>(8.0 / 240));
    EXPECT_TRUE(same_rect(prev_view, home_view));
}

TEST_F(AutopilotStepTest, DiagnosticsFromThe201stMove) {
    target = ViewRect{1.0f, -1.0f, 1.0f, -1.0f};
    stuck_ticks = 199;
    testing::internal::CaptureStdout();
    autopilot_step();
    EXPECT_EQ(stuck_ticks, 200);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    autopilot_step();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(stuck_ticks, 201);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "stuck!?\nwidth: %.11e, height: %.11e\npix[%.11e,%.11e,%.11e,%.11e]\n"
                  "now[%.11e,%.11e,%.11e,%.11e]\n\n",
                  static_cast<double>(9.60000038f),
                  static_cast<double>(prev_view.top - prev_view.bottom),
                  static_cast<double>(last_step_x), step_x, static_cast<double>(last_step_y),
                  step_y, static_cast<double>(view.left), static_cast<double>(view.right),
                  static_cast<double>(view.bottom), static_cast<double>(view.top));
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(printed.rfind("stuck!?\nwidth: 9.60000038147e+00, height: ", 0), 0u) << printed;
}

TEST_F(AutopilotStepTest, ManualModeStillResetsButNeverMoves) {
    autopilot_on = 0;
    prev_view = view; // as a manual pan leaves it
    target = ViewRect{1.0f, -1.0f, 1.0f, -1.0f};
    target_depth = 3;
    stuck_ticks = 9;
    autopilot_step();
    EXPECT_TRUE(same_rect(target, home_view));
    EXPECT_EQ(target_depth, 0);
    EXPECT_EQ(stuck_ticks, 0);
    EXPECT_TRUE(same_rect(view, home_view));
    EXPECT_EQ(last_step_x, 0.0f);
}

} // namespace
