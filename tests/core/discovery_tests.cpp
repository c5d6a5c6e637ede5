// Target discovery: the interest test on hand-made count frames, and whole
// searches on frames with one, two or no reachable interesting pixels.
#include "tests/core/core_fixture.h"

namespace {

using DiscoveryTest = CoreTest;

// Makes pixel (column, row) interesting: a middling value whose eight
// neighbours all differ from it and from each other.
void make_interesting(int column, int row, int value = 60) {
    int neighbour = 1;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            set_count(column + dc, row + dr, neighbour++);
        }
    }
    set_count(column, row, value);
}

int index_of(int column, int row) {
    return row * 320 + column;
}

TEST_F(DiscoveryTest, MiddlingValuesOnly) {
    const int cases[][2] = {{48, 0}, {49, 1}, {60, 1}, {95, 1}, {96, 0}, {-60, 0}, {256, 0}};
    for (const auto &c : cases) {
        fill_counts(0);
        make_interesting(100, 100, c[0]);
        EXPECT_EQ(is_interesting(index_of(100, 100)), c[1]) << "value " << c[0];
    }
}

struct CornerCase {
    const char *name;
    int first[2]; // dr, dc of one corner
    int second[2];
    int interesting;
};

TEST_F(DiscoveryTest, EqualCornersOnEachSide) {
    const CornerCase cases[] = {
        {"upper corners equal", {-1, -1}, {-1, 1}, 1},
        {"lower corners equal", {1, -1}, {1, 1}, 0},
        {"left corners equal", {1, -1}, {-1, -1}, 0},
        {"right corners equal", {1, 1}, {-1, 1}, 0},
    };
    for (const CornerCase &c : cases) {
        fill_counts(0);
        make_interesting(50, 60);
        set_count(50 + c.first[1], 60 + c.first[0], 200);
        set_count(50 + c.second[1], 60 + c.second[0], 200);
        EXPECT_EQ(is_interesting(index_of(50, 60)), c.interesting) << c.name;
    }
}

TEST_F(DiscoveryTest, AnyNeighbourEqualToTheCenterSpoilsIt) {
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) {
                continue;
            }
            fill_counts(0);
            make_interesting(10, 10);
            set_count(10 + dc, 10 + dr, 60);
            EXPECT_EQ(is_interesting(index_of(10, 10)), 0) << dr << "," << dc;
        }
    }
}

TEST_F(DiscoveryTest, BordersAreNeverInteresting) {
    // The border pixel gets a middling value and a varied neighbourhood as
    // far as the frame reaches; index 76800 is one past the last pixel.
    const int border[][2] = {{0, 100}, {319, 100}, {100, 0}, {100, 239}, {0, 0}, {319, 239}};
    for (const auto &p : border) {
        fill_counts(0);
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int c = p[0] + dc;
                const int r = p[1] + dr;
                if (c >= 0 && c < 320 && r >= 0 && r < 240) {
                    set_count(c, r, 10 + 3 * dr + dc);
                }
            }
        }
        set_count(p[0], p[1], 60);
        EXPECT_EQ(is_interesting(index_of(p[0], p[1])), 0) << p[0] << "," << p[1];
    }
    EXPECT_EQ(is_interesting(76800), 0);
}

TEST_F(DiscoveryTest, OneReachablePixelGivesEqualTargetAndAlternative) {
    // Index 38560 (column 160, storage row 120) is drawn by r = 16452.
    // The view has the size of (1, -1, 1, -1) and puts that pixel's point,
    // one pixel above its sample, at (0.5, 0.25).
    view = ViewRect{1.5f, -0.5f, 1.25f, -0.75f};
    fill_counts(0);
    make_interesting(160, 120);
    discover_target(2.0f, 2.0f);
    const ViewRect expected = {0.6f, 0.4f, 0.35f, 0.15f};
    EXPECT_TRUE(same_rect(target, expected));
    ASSERT_EQ(target_depth, 1);
    EXPECT_TRUE(same_rect(target_stack[0], expected));
    EXPECT_EQ(step_x, 2.0 / 320);
    EXPECT_EQ(step_y, 2.0 / 240);
}

TEST_F(DiscoveryTest, TwoPixelsInDrawOrder) {
    fill_counts(0);
    make_interesting(102, 50);
    make_interesting(200, 150);
    // Replay the draws to see which pixels come up first and second (the
    // same pixel may come up twice).
    random_seed(4242);
    int hits[2] = {-1, -1};
    for (int found = 0; found < 2;) {
        const int index = static_cast<int>(random_draw() * random_fraction_scale * 320 * 240);
        if (index == index_of(102, 50) || index == index_of(200, 150)) {
            hits[found++] = index;
        }
    }
    random_seed(4242);
    discover_target(10.0f, 8.0f);
    ASSERT_EQ(target_depth, 1);
    const ViewRect *found[2] = {&target, &target_stack[0]};
    for (int i = 0; i < 2; ++i) {
        const float x = static_cast<float>(-5.0 + (hits[i] % 320) * 0.03125);
        const float y = static_cast<float>(-4.0 + (240 - hits[i] / 320) * (8.0 / 240));
        EXPECT_TRUE(same_rect(*found[i],
                              ViewRect{static_cast<float>(x + 0.5), static_cast<float>(x - 0.5),
                                       static_cast<float>(y + 0.4), static_cast<float>(y - 0.4)}))
            << i;
    }
}

TEST_F(DiscoveryTest, PointOnTheZeroSentinelIsNeverKept) {
    // At the home view, storage row 120 converts to y = 0.0 exactly.
    fill_counts(0);
    make_interesting(160, 120);
    discover_target(10.0f, 8.0f);
    EXPECT_TRUE(same_rect(target, home_view));
    EXPECT_EQ(target_depth, 0);
}

TEST_F(DiscoveryTest, NoInterestingPixelSpendsTheWholeBudget) {
    fill_counts(70); // middling, but equal to every neighbour
    target = ViewRect{1.0f, 0.0f, 1.0f, 0.0f};
    target_depth = 5;
    random_seed(77);
    discover_target(10.0f, 8.0f);
    EXPECT_TRUE(same_rect(target, home_view));
    EXPECT_EQ(target_depth, 0);
    uint32_t expected = 77;
    for (int i = 0; i < 2000000; ++i) {
        expected = expected * 1103515245u + 12345u;
    }
    EXPECT_EQ(random_state, expected);
}

TEST_F(DiscoveryTest, FullStackDropsItsOldestEntry) {
    view = ViewRect{1.5f, -0.5f, 1.25f, -0.75f};
    fill_counts(0);
    make_interesting(160, 120);
    for (int i = 0; i < 20; ++i) {
        target_stack[i] = ViewRect{static_cast<float>(i), 0.0f, 0.0f, 0.0f};
    }
    target_depth = 20;
    discover_target(2.0f, 2.0f);
    EXPECT_EQ(target_depth, 20);
    EXPECT_EQ(target_stack[0].right, 1.0f); // entry 0 dropped, the rest moved down
    EXPECT_EQ(target_stack[18].right, 19.0f);
    EXPECT_TRUE(same_rect(target_stack[19], target)); // the new entry on top
}

} // namespace
