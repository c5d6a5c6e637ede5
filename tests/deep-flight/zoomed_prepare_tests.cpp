// A zoom video's frames come from one reference: a shallower picture of the
// prepared place has the counts of that picture prepared on its own.
#include "deep/deep_render.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint32_t> counts_of(const DeepPrepared *prepared, int width, int height) {
    std::vector<uint32_t> counts(static_cast<size_t>(width) * height);
    EXPECT_EQ(deep_render(prepared, nullptr, counts.data(), nullptr, nullptr, nullptr), 1);
    return counts;
}

} // namespace

TEST(DeepZoomed, AShallowerPictureOfOneReferenceHasItsOwnCounts) {
    const int width = 48;
    const int height = 27;
    DeepLocation place;
    place.re = "-1.2280596895499330669557431199582943791720791796";
    place.im = "-0.1697773810422639958092140393549389758051948411";
    place.zoom = "4.68990798125732e30";
    place.iterations = 2000;
    std::string problem;
    DeepPrepared *reference = deep_prepare(place, width, height, DeepSettings(), &problem);
    ASSERT_NE(reference, nullptr) << problem;
    for (const char *zoom : {"1", "3.5e7", "2e19"}) {
        DeepLocation shallower = place;
        shallower.zoom = zoom;
        DeepPrepared *own = deep_prepare(shallower, width, height, DeepSettings(), &problem);
        DeepPrepared *zoomed = deep_prepare_zoomed(reference, zoom, &problem);
        ASSERT_NE(own, nullptr) << problem;
        ASSERT_NE(zoomed, nullptr) << problem;
        EXPECT_EQ(counts_of(zoomed, width, height), counts_of(own, width, height)) << zoom;
        deep_release(own);
        deep_release(zoomed);
    }
    EXPECT_EQ(deep_prepare_zoomed(reference, "0", &problem), nullptr);
    EXPECT_NE(problem.find("zoom"), std::string::npos);
    deep_release(reference);
}
