/*
 * Rebuilds the shared view state before each test and gives tests helpers to edit count frames and
 * compare rectangles. The calendar time fixed in SetUp stays fixed until TearDown releases it.
 */
#include "tests/core/core_fixture.h"

#include <cmath>
#include <cstring>

void restore_start_state(uint32_t seed) {
    // Comes first, so that whatever the calls below read from the calendar is the same in every
    // run.
    fix_calendar_time(seed);
    restore_initial_state();
    view_init();
    render_mandel(); // as window creation does
}

void CoreTest::SetUp() {
    restore_start_state();
}

void CoreTest::TearDown() {
    unfix_calendar_time();
}

void fill_counts(int value) {
    for (int i = 0; i < frame_width * frame_height; ++i) {
        mandel_counts.values[i] = static_cast<int16_t>(value);
    }
}

void set_count(int column, int row, int value) {
    // Row-major: in a 320-wide frame, column 160 of row 120 is index 38560. Both must lie inside
    // the frame.
    mandel_counts.values[row * frame_width + column] = static_cast<int16_t>(value);
}

int16_t count_at(int column, int row) {
    return mandel_counts.values[row * frame_width + column];
}

bool same_float(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) {
        return true;
    }
    // Comparing bits tells 0.0 from -0.0, which == would call equal.
    uint32_t ua = 0;
    uint32_t ub = 0;
    std::memcpy(&ua, &a, sizeof a);
    std::memcpy(&ub, &b, sizeof b);
    return ua == ub;
}

::testing::AssertionResult same_rect(const ViewRect &a, const ViewRect &b) {
    if (same_float(a.right, b.right) && same_float(a.left, b.left) && same_float(a.top, b.top) &&
        same_float(a.bottom, b.bottom)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "{" << a.right << ", " << a.left << ", " << a.top << ", " << a.bottom << "} vs {"
           << b.right << ", " << b.left << ", " << b.top << ", " << b.bottom << "}";
}
