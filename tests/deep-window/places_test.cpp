// Back and Forward as a browser's, pasted texts, and saved pictures' names.
#include "hosts/deep-desktop/places.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

DeepLocation at(const char *re) {
    return {re, "0", "1", 100};
}

TEST(Places, BackAndForwardAsABrowserHasThem) {
    Places places;
    DeepLocation here = at("1");
    EXPECT_FALSE(places_back(&places, &here));
    EXPECT_EQ(here.re, "1");
    places_leave(&places, here);
    here = at("2");
    places_leave(&places, here);
    here = at("3");
    ASSERT_TRUE(places_back(&places, &here));
    EXPECT_EQ(here.re, "2");
    ASSERT_TRUE(places_back(&places, &here));
    EXPECT_EQ(here.re, "1");
    EXPECT_FALSE(places_back(&places, &here));
    ASSERT_TRUE(places_forward(&places, &here));
    EXPECT_EQ(here.re, "2");
    // Somewhere new from the middle forgets what was ahead.
    places_leave(&places, here);
    here = at("4");
    EXPECT_FALSE(places_forward(&places, &here));
    ASSERT_TRUE(places_back(&places, &here));
    EXPECT_EQ(here.re, "2");
}

TEST(Places, PastedTextsAreLocationsOrSayWhyNot) {
    const struct {
        const char *text;
        bool location;
    } cases[] = {
        {"real = \"-0.75\"\nimag = \"0.1\"\nzoom = \"2.5e40\"\niterations = 5000\n", true},
        {"real = -1.25\nimag = 0\nzoom = 8\niterations = 500\n", true},
        {"Re: -0.75\nIm: 0.1\nZoom: 1E3\nIterations: 300\n", true},
        {"just some words", false},
        {"", false},
        {"real = \"-0.75\"\nimag = \"0\"\nzoom = \"0\"\niterations = 5\n", false},
        {"real = \"-0.75\"\nimag = \"0\"\nzoom = \"1\"\n", false},
    };
    for (const auto &c : cases) {
        DeepLocation location = at("7");
        std::string problem;
        EXPECT_EQ(pasted_location(c.text, &location, &problem), c.location) << c.text;
        EXPECT_EQ(problem.empty(), c.location) << c.text;
        if (!c.location) {
            EXPECT_EQ(location.re, "7") << "unchanged: " << c.text;
        }
    }
}

TEST(Places, SavedNamesCountOnWhenTaken) {
    const std::string folder = ZQ_TEST_SCRATCH;
    mkdir(folder.c_str(), 0755);
    const long long when = 1798894800; // 2027-01-02 12:20:00 UTC
    const std::string first = saved_picture_name(folder, when);
    ASSERT_EQ(first.rfind(folder + "/zephyrquill-deep-2027010", 0), 0u) << first;
    ASSERT_EQ(first.substr(first.size() - 4), ".png");
    std::remove((first.substr(0, first.size() - 4) + "-2.png").c_str());
    std::FILE *taken = std::fopen(first.c_str(), "w");
    ASSERT_NE(taken, nullptr);
    std::fclose(taken);
    EXPECT_EQ(saved_picture_name(folder, when), first.substr(0, first.size() - 4) + "-2.png");
    std::remove(first.c_str());
}

} // namespace
