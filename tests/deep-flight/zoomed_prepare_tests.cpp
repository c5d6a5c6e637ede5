// One reference for many pictures: a zoom video's frames (a shallower
// picture of the prepared place) and a view's passes (another size) have the
// counts of that picture prepared on its own; a preparation can be stopped.
#include "deep/deep_render.h"

#include <algorithm>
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

namespace {

DeepLocation place_at(const char *re, const char *im, const char *zoom, uint32_t iterations) {
    DeepLocation place;
    place.re = re;
    place.im = im;
    place.zoom = zoom;
    place.iterations = iterations;
    return place;
}

struct OrbitWatch {
    uint32_t stop_at;
    uint32_t last_seen = 0;
};

int watch_orbit(void *context, uint32_t done, uint32_t) {
    OrbitWatch *watch = static_cast<OrbitWatch *>(context);
    watch->last_seen = done;
    return done < watch->stop_at;
}

} // namespace

// A view's coarse pass (a quarter of its size) and a picture of another
// size share the full pass's orbit and have the counts of their own
// preparation; a taller picture, needing more bits, gets an orbit of its own.
TEST(DeepResized, AnotherSizeOfOneReferenceHasItsOwnCounts) {
    // Digits enough for the place, so that the pixels' size sets the bits.
    const DeepLocation place =
        place_at("-1.228059689549933066955743119958294", "-0.169777381042263995809214039354975",
                 "4.68990798125732e30", 2000);
    std::string problem;
    DeepPrepared *reference = deep_prepare(place, 64, 36, DeepSettings(), &problem);
    ASSERT_NE(reference, nullptr) << problem;
    const int own_bits = deep_prepared_info(reference).precision_bits;
    const struct { int width, height; } sizes[] = {{16, 9}, {64, 36}, {20, 80}, {256, 144}};
    for (const auto &size : sizes) {
        DeepPrepared *own = deep_prepare(place, size.width, size.height, DeepSettings(), &problem);
        DeepPrepared *resized =
            deep_prepare_resized(reference, size.width, size.height, DeepPreparation(), &problem);
        ASSERT_NE(own, nullptr) << problem;
        ASSERT_NE(resized, nullptr) << problem;
        EXPECT_EQ(counts_of(resized, size.width, size.height),
                  counts_of(own, size.width, size.height))
            << size.width << "x" << size.height;
        const int bits = deep_prepared_info(own).precision_bits;
        EXPECT_EQ(deep_prepared_info(resized).precision_bits, std::max(own_bits, bits));
        EXPECT_EQ(bits > own_bits, size.height > 36) << size.width << "x" << size.height;
        deep_release(own);
        deep_release(resized);
    }
    EXPECT_EQ(deep_prepare_resized(reference, 0, 9, DeepPreparation(), &problem), nullptr);
    EXPECT_NE(problem.find("size"), std::string::npos);
    deep_release(reference);
}

// A preparation is asked every 4096 iterations of its orbit whether to go on,
// and stops when told, with no problem to report.
TEST(DeepResized, APreparationStopsWhenItsCheckSaysSo) {
    DeepLocation slow = place_at("0.25", "0", "1e5", 1000000);
    OrbitWatch watch{20000};
    DeepPreparation how;
    how.keep_going = watch_orbit;
    how.context = &watch;
    std::string problem = "untouched";
    EXPECT_EQ(deep_prepare_with(slow, 8, 8, DeepSettings(), how, &problem), nullptr);
    EXPECT_EQ(problem, "");
    EXPECT_GE(watch.last_seen, 20000u);
    EXPECT_LT(watch.last_seen, 20000u + 4096u);
    slow.iterations = 30000;
    watch.stop_at = 1000000;
    DeepPrepared *whole = deep_prepare_with(slow, 8, 8, DeepSettings(), how, &problem);
    EXPECT_NE(whole, nullptr) << problem;
    deep_release(whole);
}
