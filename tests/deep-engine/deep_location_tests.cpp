// The location's texts, its files and the extended-exponent float.
#include "deep/deep_location.h"
#include "deep/floatexp.h"
#include "deep/location_file.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(DeepDecimal, TakesDecimalsAndRefusesTheRest) {
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"0", true},
        {"-1.25", true},
        {"+3", true},
        {".5", true},
        {"5.", true},
        {"1e10", true},
        {"2.5E-157", true},
        {"1e+3", true},
        {"abc", false},
        {"1e", false},
        {"0x10", false},
        {"", false},
        {"-", false},
        {".", false},
        {"1.2.3", false},
        {" 1", false},
        {"1 ", false},
        {"inf", false},
        {"nan", false},
        {"1e-", false},
        {"1e5.5", false},
        {"--1", false},
        {"1e2000000000", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(deep_decimal_valid(c.text), c.valid) << c.text;
    }
}

TEST(DeepZoom, MantissaAndExponent) {
    const struct {
        const char *text;
        double mantissa;
        int64_t exponent10;
    } cases[] = {
        {"1", 1.0, 0},           {"2.5620330788506154104770818136626e157", 2.5620330788506154, 157},
        {"0.00125", 1.25, -3},   {"1234.5e-10", 1.2345, -7},
        {"1e10000", 1.0, 10000}, {"9.99999999999999999999", 1.0, 1},
    };
    for (const auto &c : cases) {
        DeepZoom zoom;
        ASSERT_TRUE(deep_zoom_parse(c.text, &zoom)) << c.text;
        EXPECT_NEAR(zoom.mantissa, c.mantissa, 1e-15) << c.text;
        EXPECT_EQ(zoom.exponent10, c.exponent10) << c.text;
    }
    DeepZoom zoom;
    for (const char *refused : {"0", "0.000", "-1", "abc", "1e"}) {
        EXPECT_FALSE(deep_zoom_parse(refused, &zoom)) << refused;
    }
}

TEST(DeepIterations, OneToAHundredMillion) {
    uint32_t n = 0;
    EXPECT_TRUE(deep_iterations_parse("1", &n));
    EXPECT_TRUE(deep_iterations_parse("100000000", &n));
    EXPECT_EQ(n, 100000000u);
    for (const char *refused : {"0", "100000001", "-5", "1e3", "", "12x", "99999999999999999999"}) {
        EXPECT_FALSE(deep_iterations_parse(refused, &n)) << refused;
    }
}

TEST(DeepLocationFile, ReadsTomlAndKfr) {
    const struct {
        const char *name;
        const char *text;
    } cases[] = {
        {"bare TOML", "real = \"-0.75\"\nimag = '0.1'\nzoom = 1e3 # deep\niterations = 500\n"},
        {"dotted TOML", "# made by hand\nlocation.real = \"-0.75\"\nlocation.imag = \"0.1\"\n"
                        "location.zoom = \"1E3\"\nbailout.iterations = 500\nimage.width = 64\n"},
        {"tables", "[location]\nreal = \"-0.75\"\nimag = \"0.1\"\nzoom = \"1e3\"\n[bailout]\n"
                   "iterations = 500\n"},
        {"kfr", "Re: -0.75\r\nIm: 0.1\r\nZoom: 1E3\r\nIterations: 500\r\nColorMethod: 7\r\n"},
    };
    for (const auto &c : cases) {
        DeepLocation location;
        std::string problem;
        ASSERT_TRUE(deep_location_read(c.text, &location, &problem)) << c.name << ": " << problem;
        EXPECT_EQ(location.re, "-0.75") << c.name;
        EXPECT_EQ(location.im, "0.1") << c.name;
        EXPECT_EQ(location.iterations, 500u) << c.name;
        DeepZoom zoom;
        ASSERT_TRUE(deep_zoom_parse(location.zoom, &zoom)) << c.name;
        EXPECT_EQ(zoom.exponent10, 3) << c.name;
    }
}

TEST(DeepLocationFile, NamesWhatIsWrong) {
    const struct {
        const char *text;
        const char *says;
    } cases[] = {
        {"real = \"1\"\nimag = \"0\"\nzoom = \"1\"\n", "no iterations"},
        {"real = \"abc\"\nimag = \"0\"\nzoom = \"1\"\niterations = 5\n", "real part"},
        {"real = \"1\"\nimag = \"0\"\nzoom = \"0\"\niterations = 5\n", "zoom"},
        {"real = \"1\"\nimag = \"0\"\nzoom = \"1\"\niterations = 0\n", "iteration"},
        {"real = \"1\nimag = \"0\"\n", "line 1"},
        {"[location\n", "line 1"},
        {"Re: 1\nIm: 0x10\nZoom: 1\nIterations: 5\n", "imaginary part"},
        {"Re: 1\nIm: 0\nIterations: 5\n", "no zoom"},
    };
    for (const auto &c : cases) {
        DeepLocation location;
        std::string problem;
        EXPECT_FALSE(deep_location_read(c.text, &location, &problem)) << c.text;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.text << " -> " << problem;
    }
}

TEST(DeepLocationFile, TomlRoundTripKeepsEveryDigit) {
    DeepLocation location;
    location.re = "-1.99996619445037030418434688506350579675531241540724851511761922944801584242";
    location.im = "3.0013824367909383240724973039775924987346831190773335270174257280120e-34";
    location.zoom = "2.5620330788506154104770818136626e157";
    location.iterations = 60000;
    DeepLocation back;
    std::string problem;
    ASSERT_TRUE(deep_location_read(deep_location_toml(location), &back, &problem)) << problem;
    EXPECT_EQ(back.re, location.re);
    EXPECT_EQ(back.im, location.im);
    EXPECT_EQ(back.zoom, location.zoom);
    EXPECT_EQ(back.iterations, location.iterations);
}

TEST(FloatExp, AgreesWithDoubleAndGoesBeyond) {
    const double values[] = {1.0, -3.5, 1e-300, 7.25e200, -2.0e-310, 0.0, 0.1};
    for (double a : values) {
        EXPECT_EQ(floatexp_to_double(floatexp_from(a)), a) << a;
        for (double b : values) {
            const double product = a * b;
            if (product == 0.0 || std::fabs(product) > 1e-300) { // no subnormal rounding
                EXPECT_EQ(floatexp_to_double(floatexp_from(a) * floatexp_from(b)), product)
                    << a << " * " << b;
            }
            const double sum = a + b;
            EXPECT_NEAR(floatexp_to_double(floatexp_from(a) + floatexp_from(b)), sum,
                        std::fabs(sum) * 1e-15)
                << a << " + " << b;
        }
    }
    // 1e-200 squared, squared again: 1e-800, far below the double's range.
    FloatExp tiny = floatexp_from(1e-200);
    tiny = tiny * tiny;
    tiny = tiny * tiny;
    EXPECT_EQ(floatexp_to_double(tiny), 0.0);
    EXPECT_NEAR(static_cast<double>(tiny.e) * std::log10(2.0) + std::log10(tiny.m), -800.0, 1e-9);
    const FloatExp back = tiny * floatexp_from(1e200) * floatexp_from(1e200) *
                          floatexp_from(1e200) * floatexp_from(1e200);
    EXPECT_NEAR(floatexp_to_double(back), 1.0, 1e-14);
    EXPECT_TRUE(floatexp_less_positive(tiny, floatexp_from(1e-300)));
    EXPECT_FALSE(floatexp_less_positive(floatexp_from(2.0), floatexp_from(1.5)));
    EXPECT_EQ(floatexp_to_double(floatexp_from(1e300) * floatexp_from(1e300)), HUGE_VAL);
}
