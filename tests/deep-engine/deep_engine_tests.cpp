// The engine on tiny pictures against a direct MPFR loop over every pixel;
// with the tables on and off, in double and in the extended exponent, on one
// thread and several: the same counts.
#include "bands/band_pool.h"
#include "deep/deep_render.h"
#include "deep/mpfr_orbit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <vector>

namespace {

struct TinyLocation {
    const char *name;
    DeepLocation location;
    int width;
    int height;
};

// Public locations and constructed ones: shallow, the boundary of a deep
// flake, a minibrot off the centre (the centre escapes early, so pixels
// must rebase), and a Misiurewicz point beyond the double's range.
std::vector<TinyLocation> tiny_locations() {
    const char *flake_re = "-1.9999661944503703041843468850635057967553124154072485151176192294480"
                           "1584242342684381376129778868913812287046406560949864353810575744772166"
                           "485672496092803920095332";
    const char *flake_im = "3.00138243679093832407249730397759249873468311907733352701742572801204"
                           "74975614823581185647299288414075519224186504978181625478529e-34";
    return {
        {"seahorse", {"-0.743643887037151", "0.131825904205330", "1e3", 3000}, 12, 9},
        {"flake 1e50", {flake_re, flake_im, "1e50", 10000}, 8, 6},
        {"minibrot off centre",
         {"-1.75981713080484791643287605332552723241815674173833909539969398358900952",
          "-0.0125933107997496572293886668543143027598788699278187449432537204923803037", "1e19",
          20000},
         8,
         6},
        {"Misiurewicz i at 1e320", {"0", "1", "1e320", 3000}, 8, 6},
        {"inside a minibrot",
         {"-1.75981713080484791658287605332552723241815674173833909539969398358900952",
          "-0.0125933107997496573193886668543143027598788699278187449432537204923803037", "3e19",
          20000},
         8,
         6},
    };
}

// The count of every pixel, iterated directly at the engine's precision
// plus 64 bits.
std::vector<uint32_t> direct_counts(const TinyLocation &tiny) {
    const DeepLocation &l = tiny.location;
    const double zoom_log2 = [&] {
        DeepZoom zoom;
        deep_zoom_parse(l.zoom, &zoom);
        return deep_zoom_log2(zoom);
    }();
    const int bits = static_cast<int>(zoom_log2) + 160;
    mpfr_t p, cr, ci, zr, zi, t, zr2, zi2;
    mpfr_inits2(bits, p, cr, ci, zr, zi, t, zr2, zi2, static_cast<mpfr_ptr>(nullptr));
    std::vector<uint32_t> counts;
    for (int y = 0; y < tiny.height; ++y) {
        for (int x = 0; x < tiny.width; ++x) {
            mpfr_pixel_point(l, tiny.width, tiny.height, x, y, cr, ci, p, t);
            const uint32_t count = mpfr_escape_count(cr, ci, l.iterations, zr, zi, zr2, zi2, t);
            counts.push_back(count);
        }
    }
    mpfr_clears(p, cr, ci, zr, zi, t, zr2, zi2, static_cast<mpfr_ptr>(nullptr));
    return counts;
}

std::vector<uint32_t> engine_counts(const TinyLocation &tiny, const DeepSettings &settings,
                                    BandPool *pool) {
    std::string problem;
    DeepPrepared *prepared =
        deep_prepare(tiny.location, tiny.width, tiny.height, settings, &problem);
    EXPECT_NE(prepared, nullptr) << problem;
    std::vector<uint32_t> counts(static_cast<size_t>(tiny.width) * tiny.height);
    if (prepared != nullptr) {
        std::vector<float> smooth(counts.size());
        EXPECT_EQ(deep_render(prepared, pool, counts.data(), smooth.data(), nullptr, nullptr), 1);
        deep_release(prepared);
    }
    return counts;
}

} // namespace

// Every mode (tables, interior detection, number type, threads) gives the
// very same counts; those agree with the direct render
// except where an orbit passes radius 2 within the double's rounding at the
// escape (a count one off, as on one pixel of the seahorse here).
TEST(DeepEngine, CountsAgreeWithADirectRenderInEveryMode) {
    BandPool *pool = band_pool_start(3);
    ASSERT_NE(pool, nullptr);
    for (const TinyLocation &tiny : tiny_locations()) {
        const std::vector<uint32_t> direct = direct_counts(tiny);
        const std::vector<uint32_t> engine =
            engine_counts(tiny, {false, DeepNumbers::automatic, false}, nullptr);
        size_t escaped = 0;
        size_t differ = 0;
        for (size_t i = 0; i < direct.size(); ++i) {
            escaped += direct[i] != 0 ? 1 : 0;
            if (engine[i] != direct[i]) {
                ++differ;
                EXPECT_TRUE(engine[i] != 0 && direct[i] != 0 &&
                            (engine[i] + 1 == direct[i] || direct[i] + 1 == engine[i]))
                    << tiny.name << ", pixel " << i << ": " << engine[i] << " for " << direct[i];
            }
        }
        EXPECT_GT(escaped, 0u) << tiny.name;
        EXPECT_TRUE(tiny.name != std::string("inside a minibrot") || escaped < direct.size())
            << "the minibrot's pixels are inside";
        EXPECT_LE(differ, 1u) << tiny.name;
        const bool beyond_double = tiny.location.zoom.find("e320") != std::string::npos;
        const struct {
            const char *mode;
            DeepSettings settings;
            BandPool *pool;
        } modes[] = {
            {"tables, 1 thread", {true, DeepNumbers::automatic}, nullptr},
            {"tables, 3 threads", {true, DeepNumbers::automatic}, pool},
            {"floatexp, tables", {true, DeepNumbers::floatexp}, pool},
            {"floatexp, no tables", {false, DeepNumbers::floatexp}, pool},
            {"double, tables", {true, DeepNumbers::doubles}, pool},
            {"no tables, interior", {false, DeepNumbers::automatic, true}, pool},
            {"tables, no interior", {true, DeepNumbers::automatic, false}, pool},
        };
        for (const auto &mode : modes) {
            if (beyond_double && mode.settings.numbers == DeepNumbers::doubles) {
                continue;
            }
            EXPECT_EQ(engine_counts(tiny, mode.settings, mode.pool), engine)
                << tiny.name << ", " << mode.mode;
        }
    }
    band_pool_stop(pool);
}

TEST(DeepEngine, PreparedInfoNamesTheNumberTypeAndSizes) {
    std::string problem;
    DeepPrepared *shallow =
        deep_prepare({"-0.75", "0.1", "1e3", 1000}, 16, 12, DeepSettings{}, &problem);
    ASSERT_NE(shallow, nullptr) << problem;
    EXPECT_FALSE(deep_prepared_info(shallow).floatexp);
    EXPECT_GE(deep_prepared_info(shallow).precision_bits, 64);
    deep_release(shallow);
    DeepPrepared *deep = deep_prepare({"0", "1", "1e400", 1000}, 16, 12, DeepSettings{}, &problem);
    ASSERT_NE(deep, nullptr) << problem;
    EXPECT_TRUE(deep_prepared_info(deep).floatexp);
    EXPECT_GT(deep_prepared_info(deep).precision_bits, 1329);
    deep_release(deep);
    EXPECT_EQ(deep_prepare({"abc", "0", "1", 10}, 16, 12, DeepSettings{}, &problem), nullptr);
    EXPECT_NE(problem.find("real part"), std::string::npos) << problem;
    EXPECT_EQ(deep_prepare({"0", "0", "1", 10}, 0, 12, DeepSettings{}, &problem), nullptr);
}

// Seahorse valley at 1e9: pixels whose count changes within 2^-50 of the
// pixel's size. Double deltas alone get (22, 28) and (41, 28) wrong (1521
// and 1722); the error screen finds them and the bound hands them to the
// direct iteration, by default and with every pixel under the bound
// (direct_fallback) alike, and the two differ nowhere else by more than a
// few pixels the bound alone doubted.
TEST(DeepEngine, DirectFallbackMendsThePixelsDoublesCannotResolve) {
    const DeepLocation seahorse{"-0.743643887037151", "0.131825904205330", "1e9", 20000};
    std::string problem;
    DeepSettings careful;
    careful.direct_fallback = true;
    std::vector<uint32_t> counts[2];
    for (int mode = 0; mode < 2; ++mode) {
        DeepPrepared *prepared =
            deep_prepare(seahorse, 64, 48, mode == 0 ? DeepSettings{} : careful, &problem);
        ASSERT_NE(prepared, nullptr) << problem;
        counts[mode].resize(64 * 48);
        deep_render(prepared, nullptr, counts[mode].data(), nullptr, nullptr, nullptr);
        deep_release(prepared);
        EXPECT_EQ(counts[mode][28 * 64 + 22], 1603u) << mode;
        EXPECT_EQ(counts[mode][28 * 64 + 41], 1731u) << mode;
    }
    size_t changed = 0;
    for (size_t i = 0; i < counts[0].size(); ++i) {
        changed += counts[0][i] != counts[1][i] ? 1 : 0;
    }
    EXPECT_LE(changed, 10u);
}
