// The flight's exact decimals: sums across signs and exponents, text in and
// out digit for digit, the conversion to units.
#include "deep-autopilot/exact_decimal.h"

#include <gtest/gtest.h>

namespace {

ExactDecimal decimal(const char *text) {
    ExactDecimal value;
    EXPECT_TRUE(exact_decimal_parse(text, &value)) << text;
    return value;
}

} // namespace

TEST(ExactDecimal, AddsAndSubtractsWithoutRounding) {
    const struct {
        const char *a, *b, *sum, *difference;
    } cases[] = {
        {"1.5", "2.25", "3.75", "-0.75"},
        {"-0.75", "0.75", "0", "-1.5"},
        {"0.1", "1e-40", "0.1000000000000000000000000000000000000001",
         "0.0999999999999999999999999999999999999999"},
        {"-1.25e3", "-7", "-1257", "-1243"},
        {"999.999", "0.001", "1000", "999.998"},
        {"0", "-3.5E-2", "-0.035", "0.035"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(exact_decimal_text(exact_decimal_add(decimal(c.a), decimal(c.b))), c.sum)
            << c.a << " + " << c.b;
        EXPECT_EQ(exact_decimal_text(exact_decimal_subtract(decimal(c.a), decimal(c.b))),
                  c.difference)
            << c.a << " - " << c.b;
    }
}

TEST(ExactDecimal, ReadsOnlyDecimalsAndConvertsToUnits) {
    ExactDecimal value;
    for (const char *bad : {"", "1e", "0x10", "inf", " 1", "1..2"}) {
        EXPECT_FALSE(exact_decimal_parse(bad, &value)) << bad;
    }
    EXPECT_EQ(exact_decimal_text(decimal("-000.012300")), "-0.0123");
    EXPECT_EQ(exact_decimal_text(exact_decimal_of(-42, -5)), "-0.00042");
    EXPECT_EQ(exact_decimal_text(exact_decimal_truncated(decimal("1.23456"), -3)), "1.234");
    EXPECT_DOUBLE_EQ(exact_decimal_in_units(decimal("3.5e-60"), -61), 35.0);
    EXPECT_DOUBLE_EQ(exact_decimal_in_units(decimal("-0.0123"), -2), -1.23);
}
