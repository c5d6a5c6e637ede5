// The lanes (deep/pixel_lanes.h) against the scalar loop: every path this
// processor runs gives the same counts and the same smooth values, bit for
// bit, where approximation runs of every length, rebasing (alone, some
// lanes together, all at the reference's end), the interior ball and the
// escape test near radius 2 all come into play.
#include "deep/deep_render.h"
#include "deep/pixel_lanes.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::vector<uint32_t> counts;
    std::vector<float> smooth;
};

Picture render_on(int path, const DeepLocation &location, int width, int height,
                  const DeepSettings &settings) {
    EXPECT_EQ(deep_lane_path_force(path), 1);
    std::string problem;
    DeepPrepared *prepared = deep_prepare(location, width, height, settings, &problem);
    EXPECT_NE(prepared, nullptr) << problem;
    Picture picture;
    picture.counts.resize(static_cast<size_t>(width) * height);
    picture.smooth.resize(picture.counts.size());
    if (prepared != nullptr) {
        deep_render(prepared, nullptr, picture.counts.data(), picture.smooth.data(), nullptr,
                    nullptr);
        deep_release(prepared);
    }
    deep_lane_path_force(-1);
    return picture;
}

struct LanesCase {
    const char *what;
    DeepLocation location;
    int width;
    int height;
};

// From tests/deep/locations.txt, in double's range.
const LanesCase kCases[] = {
    // Every pixel escapes after about 69 approximation runs and 250 steps,
    // rebasing on the way.
    {"flake at 1e50",
     {"-1.99996619445037030418434688506350579675531241540724851511761922944801584242342684381376"
      "129778868913812287046406560949864353810575744772166485672496092803920095332",
      "3.00138243679092383207249730399759249873468311907733352701742572801204749756145835811856"
      "47299288414075519224186504978181625478529e-34",
      "1e50", 10000},
     40,
     30},
    // A minibrot and its boundary: pixels inside (the interior ball) beside
    // pixels that run long.
    {"the period-252 minibrot",
     {"-1.75981713080484791658287605332552723241815674173833909539969398358900952",
      "-0.0125933107997496573193886668543143027598788699278187449432537204923803037", "3e19",
      20000},
     32,
     24},
    // The centre escapes early while the minibrot's pixels run to the limit:
    // they live by rebasing.
    {"off the minibrot",
     {"-1.75981713080484791643287605332552723241815674173833909539969398358900952",
      "-0.0125933107997496572293886668543143027598788699278187449432537204923803037", "1e19",
      20000},
     32,
     24},
    // Where the deep autopilot flew (seed 2): the reference escapes at 409,
    // where the pixels beside it rebase together as it ends.
    {"the reference's end",
     {"-0.18853120633803179173478610161", "0.82273031492066792669529625492", "3.88718595469651e14",
      8000},
     160,
     90},
    // Pixels so sensitive that the screen doubts some: the bound and the
    // direct iteration take them over.
    {"seahorse at 1e9", {"-0.743643887037151", "0.131825904205330", "1e9", 20000}, 32, 24},
    // Beside the tip -2, 1e-200 outside: the reference escapes at once, and
    // the pixels inside that outlive it by their own part below 2^-40 of z
    // are left to the direct iteration.
    {"the reference escaping beside the tip",
     {"-2." + std::string(199, '0') + "1", "0", "1e195", 3000},
     32,
     24},
    // The tip -2: the reference sits on radius 2, where the escape test
    // decides from |Z|^2 - 4.
    {"the tip -2", {"-2", "0", "1e200", 3000}, 32, 24},
};

TEST(DeepLanes, EveryPathGivesTheScalarLoopsPicture) {
    for (const LanesCase &c : kCases) {
        for (const DeepNumbers numbers : {DeepNumbers::doubles, DeepNumbers::floatexp}) {
            for (const bool tables : {true, false}) {
                DeepSettings settings;
                settings.numbers = numbers;
                settings.tables = tables;
                const std::string label =
                    std::string(c.what) +
                    (numbers == DeepNumbers::doubles ? ", doubles" : ", floatexp") +
                    (tables ? "" : ", tables off");
                const Picture scalar =
                    render_on(deep_lane_path_scalar, c.location, c.width, c.height, settings);
                for (int path = deep_lane_path_generic; path <= deep_lane_path_avx512; ++path) {
                    if (!deep_lane_path_available(path)) {
                        continue;
                    }
                    const Picture lanes = render_on(path, c.location, c.width, c.height, settings);
                    EXPECT_EQ(lanes.counts, scalar.counts)
                        << label << " on " << deep_lane_path_name(path);
                    EXPECT_EQ(std::memcmp(lanes.smooth.data(), scalar.smooth.data(),
                                          scalar.smooth.size() * sizeof(float)),
                              0)
                        << label << " on " << deep_lane_path_name(path);
                }
            }
        }
    }
}

TEST(DeepLanes, PathsAreNamedAndForcedOnlyWhereTheyRun) {
    EXPECT_EQ(deep_lane_path_available(deep_lane_path_scalar), 1);
    EXPECT_EQ(deep_lane_path_available(deep_lane_path_generic), 1);
    EXPECT_STREQ(deep_lane_path_name(deep_lane_path_avx512), "avx512");
    EXPECT_EQ(deep_lane_path_name(7), nullptr);
    EXPECT_EQ(deep_lane_path_force(7), 0);
    EXPECT_EQ(deep_lane_path_force(deep_lane_path_generic), 1);
    EXPECT_EQ(deep_lane_path_current(), deep_lane_path_generic);
    EXPECT_EQ(deep_lane_path_force(-1), 1);
}

} // namespace
