// Whole autopilot runs: a seeded roam of several hundred engine ticks with
// the invariants checked on every tick, and Esc from manual mode.
#include "tests/core/core_fixture.h"

#include <cmath>
#include <cstdio>

namespace {

using RoamingTest = CoreTest;

uint32_t after_draws(uint32_t state, int draws) {
    for (int i = 0; i < draws; ++i) {
        state = state * 1103515245u + 12345u;
    }
    return state;
}

bool valid_rect(const ViewRect &r) {
    return std::isfinite(r.right) && std::isfinite(r.left) && std::isfinite(r.top) &&
           std::isfinite(r.bottom) && r.right > r.left && r.top > r.bottom;
}

struct RoamSummary {
    int resets = 0;
    int pops = 0;
    int discoveries = 0;
    int failed_discoveries = 0;
    int max_depth = 0;
    float narrowest_width = 10.0f;
};

// Roams from start-up, or from a given view (taken as reached: it is also
// the target, and the previous view differs on every edge).
RoamSummary roam(uint32_t seed, int ticks, const ViewRect *start = nullptr) {
    restore_start_state(seed);
    if (start != nullptr) {
        view = *start;
        target = *start;
        prev_view = ViewRect{start->right + 1.0f, start->left - 1.0f, start->top + 1.0f,
                             start->bottom - 1.0f};
        set_pixel_size_of_view();
        render_mandel();
    }
    testing::internal::CaptureStdout(); // diagnostics of stuck stretches
    RoamSummary summary;
    bool stalled_last_tick = false;
    for (int tick = 0; tick < ticks; ++tick) {
        const uint32_t state_before = random_state;
        const int depth_before = target_depth;
        // A sentinel shows whether the step took a new target (arrival or
        // reset set it to 0 before the move); the real count is put back.
        const int stuck_before = stuck_ticks;
        stuck_ticks = 100000;
        engine_tick(0);
        const bool took_new_target = stuck_ticks == 1;
        stuck_ticks = took_new_target ? 1 : stuck_before + 1;
        if (stalled_last_tick) {
            // An edge that did not move makes the next step reset.
            EXPECT_TRUE(random_state == state_before && target_depth == 0 &&
                        same_rect(target, home_view))
                << "tick " << tick;
        }
        if (took_new_target) {
            if (random_state == state_before) {
                ++summary.resets;
            } else if (random_state == after_draws(state_before, 1) &&
                       target_depth == depth_before - 1) {
                ++summary.pops;
            } else if (target_depth == 0 && same_rect(target, home_view)) {
                ++summary.failed_discoveries;
            } else {
                ++summary.discoveries;
            }
        }
        EXPECT_GE(target_depth, 0);
        EXPECT_LE(target_depth, 20);
        for (int i = 0; i < target_depth; ++i) {
            EXPECT_TRUE(valid_rect(target_stack[i])) << "tick " << tick << " entry " << i;
        }
        stalled_last_tick = prev_view.right == view.right || prev_view.left == view.left ||
                            prev_view.top == view.top || prev_view.bottom == view.bottom;
        if (target_depth > summary.max_depth) {
            summary.max_depth = target_depth;
        }
        const float width = view.right - view.left;
        if (width < summary.narrowest_width) {
            summary.narrowest_width = width;
        }
    }
    testing::internal::GetCapturedStdout();
    return summary;
}

TEST_F(RoamingTest, SeededRunsKeepTheirInvariants) {
    const ViewRect inside = {-0.1f, -0.2f, 0.05f, -0.05f};
    struct Run {
        const char *name;
        uint32_t seed;
        int ticks;
        const ViewRect *start;
    };
    // Seed 3 roams down to widths near 1e-5, where single precision stalls
    // the glide and the guards reset it.
    const Run runs[] = {{"from start-up", 3, 2500, nullptr}, {"inside the set", 3, 60, &inside}};
    RoamSummary total;
    for (const Run &run : runs) {
        const RoamSummary s = roam(run.seed, run.ticks, run.start);
        std::printf("%s: %d resets, %d pops, %d discoveries, %d failed, depth <= %d, "
                    "narrowest width %.3g\n",
                    run.name, s.resets, s.pops, s.discoveries, s.failed_discoveries, s.max_depth,
                    static_cast<double>(s.narrowest_width));
        total.resets += s.resets;
        total.pops += s.pops;
        total.discoveries += s.discoveries;
        total.failed_discoveries += s.failed_discoveries;
    }
    // The runs are only worth something if they went through every branch.
    EXPECT_GT(total.resets, 0);
    EXPECT_GT(total.pops, 0);
    EXPECT_GT(total.discoveries, 0);
    EXPECT_GT(total.failed_discoveries, 0);
}

// Switches the autopilot off through its request, as the keys do, and runs
// the command's tick.
void switch_to_manual() {
    toggle_autopilot_request();
    engine_tick(0);
    ASSERT_EQ(autopilot_on, 0);
}

bool roams_away_from_home(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        engine_tick(0);
        if (!same_rect(view, home_view) && !same_rect(target, home_view)) {
            return true;
        }
    }
    return false;
}

TEST_F(RoamingTest, EscAfterZoomingOutToOneColourStillRoams) {
    switch_to_manual();
    // Zoom out by hand until the picture has no middling escape values.
    for (int i = 0; i < 40; ++i) {
        pan_zoom(0, 0, 1);
        engine_tick(0);
    }
    int middling = 0;
    for (int k = 0; k < 76800; ++k) {
        middling += mandel_counts.values[k] > 48 && mandel_counts.values[k] < 96;
    }
    ASSERT_EQ(middling, 0);
    home_reset();
    engine_tick(0);
    EXPECT_TRUE(roams_away_from_home(20));
}

TEST_F(RoamingTest, EscFromInsideTheSetStillRoams) {
    switch_to_manual();
    view = ViewRect{-0.1f, -0.2f, 0.05f, -0.05f}; // wholly inside the set
    pan_zoom(0, 0, -1);
    engine_tick(0);
    home_reset();
    engine_tick(0);
    EXPECT_TRUE(roams_away_from_home(20));
}

TEST_F(RoamingTest, EscFromAnOrdinaryViewRoamsAsAtStartUp) {
    for (int i = 0; i < 30; ++i) {
        engine_tick(0);
    }
    switch_to_manual();
    pan_zoom(0, 1, 0);
    engine_tick(0);
    fix_calendar_time(31);
    home_reset();
    engine_tick(0);
    const ViewRect after_reset = view;
    const ViewRect target_after_reset = target;

    restore_start_state(31);
    engine_tick(0);
    EXPECT_TRUE(same_rect(view, after_reset));
    EXPECT_TRUE(same_rect(target, target_after_reset));
}

} // namespace
