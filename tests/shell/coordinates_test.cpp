// The coordinates report's text and its bound.
#include "tests/shell/shell_fixture.h"

#include <cstring>

// Compares the report that format_coordinates writes for a shown view and a target with exact
// text. The cases go from the plain home view, through values where float rounding shows in the
// digits, to text longer than its buffer. The return value is the number of characters stored,
// without the terminator, even when the text is cut.
TEST(CoordinatesText, HomeViewGivesTheFiveLines) {
    char text[coordinates_text_size];
    const int length = format_coordinates(home_view, home_view, text, sizeof text);
    const char *expected = "x (-5.000000 to 5.000000); y (-4.000000 to 4.000000)\n"
                           "center: (0.000000,0.000000); width: 10.000000\n"
                           "\n"
                           "target x: (-5.000000 to 5.000000) y: (-4.000000 to4.000000)\n"
                           "center: (0.000000,0.000000); width: 10.000000";
    EXPECT_STREQ(text, expected);
    EXPECT_EQ(length, 205);
    EXPECT_EQ(std::strlen(text), 205u);
}

// With doubles the first center would read 8388608.5 and the second width 16777217.
TEST(CoordinatesText, SumsAndWidthsAreStoredAsFloats) {
    // 16777217 is not a float: the view's sum and the target's width round to 16777216.
    const ViewRect shown = {16777216.0f, 1.0f, 3.0f, 1.0f};
    const ViewRect goal = {16777216.0f, -1.0f, 3.0f, 1.0f};
    char text[coordinates_text_size];
    format_coordinates(shown, goal, text, sizeof text);
    EXPECT_NE(std::strstr(text, "\ncenter: (8388608.000000,2.000000); width: 16777215.000000\n"),
              nullptr)
        << text;
    EXPECT_NE(std::strstr(text, "\ncenter: (8388607.500000,2.000000); width: 16777216.000000"),
              nullptr)
        << text;
}

TEST(CoordinatesText, LongTextIsCutAfter359Characters) {
    // Zoomed far out: 39-digit values, and an infinite width.
    const ViewRect far = {3.0e38f, -3.0e38f, 2.0e38f, -2.0e38f};
    char whole[2000];
    const int whole_length = format_coordinates(far, far, whole, sizeof whole);
    // The cut text is compared with the first 359 characters of this one, so it must be longer
    // than that.
    ASSERT_GT(whole_length, 359);

    // The 40 extra bytes keep their '#' unless the formatter writes past the size it was given.
    char text[coordinates_text_size + 40];
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(format_coordinates(far, far, text, coordinates_text_size), 359);
    EXPECT_EQ(std::string(text), std::string(whole, 359));
    for (size_t i = coordinates_text_size; i < sizeof text; ++i) {
        ASSERT_EQ(text[i], '#') << "written past the buffer at " << i;
    }

    // A single byte has room for the terminator alone.
    char one[1] = {'#'};
    EXPECT_EQ(format_coordinates(far, far, one, sizeof one), 0);
    EXPECT_EQ(one[0], '\0');
}
