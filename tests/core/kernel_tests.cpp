// The escape-time kernels: worked examples under both stopping rules, the
// bounds of their results, and the Julia relation.
#include "tests/core/core_fixture.h"

#include <limits>

namespace {

// With a unit pixel at the origin, pixel (column, row) samples c = column + row i.
class KernelTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        view = ViewRect{1000.0f, 0.0f, 1000.0f, 0.0f};
        step_x = 1.0;
        step_y = 1.0;
    }
};

struct EscapeCase {
    int c_real;
    int circle;
    int real_part;
};

TEST_F(KernelTest, WorkedExamplesUnderBothRules) {
    const EscapeCase cases[] = {
        {0, 256, 256}, {1, 3, 2}, // orbit 0, 1, 2, 5
        {3, 2, 1},                // circle rule trails one point
        {-2, 2, 2},               // |z1|^2 = 4.0 is not below 4.0; orbit 0, -2, 2
        {-3, 2, 2},               // real-part rule: orbit 0, -3, 6
        {2, 2, 1},
    };
    for (const EscapeCase &c : cases) {
        circle_bailout = 1;
        EXPECT_EQ(mandel_escape(c.c_real, 0), c.circle) << "c = " << c.c_real;
        circle_bailout = 0;
        EXPECT_EQ(mandel_escape(c.c_real, 0), c.real_part) << "c = " << c.c_real;
    }
}

TEST_F(KernelTest, CircleRuleGivesTwoOutsideRadiusTwo) {
    circle_bailout = 1;
    const int points[][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}, {5, 7}, {-100, 3}};
    for (const auto &p : points) {
        EXPECT_EQ(mandel_escape(p[0], p[1]), 2) << p[0] << "," << p[1];
    }
}

TEST_F(KernelTest, JuliaWorkedExamples) {
    EXPECT_EQ(julia_escape(0, 0, 0.0f, 0.0f), 2048);
    EXPECT_EQ(julia_escape(2, 0, 0.0f, 0.0f), 8);
    EXPECT_EQ(julia_escape(0, -2, 0.3f, 0.1f), 8);
    EXPECT_EQ(julia_escape(3, 4, -1.0f, 0.0f), 8);
}

TEST_F(KernelTest, JuliaFromZeroMatchesMandelbrotTimesEight) {
    circle_bailout = 1;
    view = ViewRect{2.0f, -2.0f, 1.5f, -1.5f};
    step_x = 4.0 / 320;
    step_y = 3.0 / 240;
    random_seed(7);
    for (int i = 0; i < 2000; ++i) {
        const int column = random_draw() % 320;
        const int row = random_draw() % 240;
        const float cr = static_cast<float>(column * step_x + view.left);
        const float ci = static_cast<float>(row * step_y + view.bottom);
        const int mandel = mandel_escape(column, row);
        // Julia with the orbit starting at 0: a view whose pixel (0, 0) is 0.
        const ViewRect saved = view;
        view.left = 0.0f;
        view.bottom = 0.0f;
        const int julia = julia_escape(0, 0, cr, ci);
        view = saved;
        ASSERT_EQ(julia, 8 * mandel) << column << "," << row;
    }
}

TEST_F(KernelTest, ResultsStayInRangeOnDegenerateViews) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ViewRect views[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},       {inf, -inf, inf, -inf},       {nan, nan, nan, nan},
        {3e38f, -3e38f, 3e38f, -3e38f}, {1e-30f, 0.0f, 1e-30f, 0.0f}, {-0.75f, -0.75f, 0.1f, 0.1f},
    };
    const double steps[] = {0.0, 1.0, std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(), 1e300};
    for (const ViewRect &v : views) {
        for (double s : steps) {
            view = v;
            step_x = s;
            step_y = s;
            for (int rule = 0; rule <= 1; ++rule) {
                circle_bailout = rule;
                for (int p : {0, 1, 160, 319}) {
                    const int m = mandel_escape(p, p % 240);
                    ASSERT_GE(m, 1);
                    ASSERT_LE(m, 256);
                }
            }
            const int j = julia_escape(5, 5, v.left, v.bottom);
            ASSERT_GE(j, 8);
            ASSERT_LE(j, 2048);
            ASSERT_EQ(j % 8, 0);
        }
    }
}

} // namespace
