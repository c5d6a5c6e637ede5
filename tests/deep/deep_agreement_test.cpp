// The deep engine against the direct MPFR render, pixel by pixel, on every
// test location: the real zephyrquill-deep program, with its approximation
// tables on and off, on 1 and several threads.
#include "tests/deep/count_agreement.h"
#include "tests/deep/direct_render.h"
#include "tests/deep/location_list.h"
#include "tests/programs/run_program.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <utility>

using namespace zq_deep_check;

namespace {

// The locations the engine keeps its promise on, or those it does not yet.
std::vector<NamedLocation> test_locations(bool with_fault) {
    std::vector<NamedLocation> chosen;
    for (const NamedLocation &location : read_location_list(ZQ_DEEP_LOCATIONS))
        if (location.fault.empty() != with_fault)
            chosen.push_back(location);
    return chosen;
}

std::string test_name(const testing::TestParamInfo<NamedLocation> &info) {
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::string location_arguments(const DirectLocation &l) {
    return "--re " + l.re + " --im " + l.im + " --zoom " + l.zoom + " --iterations " +
           std::to_string(l.iterations) + " --size " + std::to_string(l.width) + "x" +
           std::to_string(l.height);
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The ways the engine is run: every one must keep the promise. The location
// also goes in through each kind of location file (written beside base), so
// that no reader loses a digit; the PNG is the one the second run wrote.
std::vector<std::pair<std::string, std::string>> variants(const DirectLocation &l,
                                                          const std::string &base) {
    const std::string n = std::to_string(l.iterations);
    write_text(base + ".toml", "real = \"" + l.re + "\"\nimag = \"" + l.im + "\"\nzoom = \"" +
                                   l.zoom + "\"\niterations = " + n + "\n");
    write_text(base + ".kfr", "Re: " + l.re + "\r\nIm: " + l.im + "\r\nZoom: " + l.zoom +
                                  "\r\nIterations: " + n + "\r\n");
    const std::string options = location_arguments(l);
    const std::string size = " --size " + std::to_string(l.width) + "x" + std::to_string(l.height);
    return {
        {"1 thread", options + " --threads 1"},
        {"3 threads", options + " --threads 3 --out " + base + ".png"},
        {"1 thread, tables off", options + " --threads 1 " ZQ_DEEP_TABLES_OFF},
        {"3 threads, tables off", options + " --threads 3 " ZQ_DEEP_TABLES_OFF},
        // The extended exponent also where double would do: the same counts.
        {"3 threads, extended exponent throughout", options + " --threads 3 --numbers floatexp"},
        // Uncertain pixels iterated directly.
        {"3 threads, verified", options + " --threads 3 --verify"},
        {"its TOML file", "--location " + base + ".toml" + size},
        {"its .kfr file", "--location " + base + ".kfr" + size},
        {"the PNG it wrote", "--location " + base + ".png" + size},
    };
}

class DeepAgreement : public testing::TestWithParam<NamedLocation> {};

// The yardstick first: the same counts on one thread and on every core, and
// with 64 bits more than the precision bound asks for (on a quarter of the
// pixels, a picture of half the size, to keep it cheap), and a row alone.
TEST_P(DeepAgreement, DirectRenderIsSettled) {
    DirectLocation half = GetParam().location;
    half.width = std::max(1, half.width / 2);
    half.height = std::max(1, half.height / 2);
    const std::vector<std::uint32_t> one = direct_render(half, 1);
    const std::vector<std::uint32_t> deeper = direct_render(half, 0, 64);
    EXPECT_EQ(one, deeper) << GetParam().name;
    // A band alone, as deep_direct --rows checks a large picture.
    half.first_row = half.height / 2;
    half.row_count = 1;
    const auto row = one.begin() + half.first_row * half.width;
    EXPECT_EQ(direct_render(half), std::vector<std::uint32_t>(row, row + half.width));
}

TEST_P(DeepAgreement, EngineCountsMatchTheDirectRender) {
    // ZQ_DEEP_PROGRAM in the environment tries another build of the program.
    const char *other = std::getenv("ZQ_DEEP_PROGRAM");
    const std::string program = other && *other ? other : ZQ_DEEP_PROGRAM;
    if (program.empty())
        GTEST_SKIP() << "zephyrquill-deep is not built";
    const NamedLocation &named = GetParam();
    const std::vector<std::uint32_t> direct = direct_render(named.location);
    const std::string base = scratch_path(test_name({named, 0}));
    for (const auto &[label, arguments] : variants(named.location, base)) {
        const std::string counts = base + ".u32";
        const ProgramRun run =
            run_program(program, "render " + arguments + " --counts " + counts, "");
        ASSERT_EQ(run.status, 0) << named.name << ", " << label << ": " << run.err;
        const Agreement agreement =
            compare_counts(direct, read_counts(counts), named.location.width);
        std::cout << named.name << ", " << label << ": " << agreement.summary() << "\n";
        if (!named.fault.empty())
            std::cout << "  known fault: " << named.fault << "\n";
        EXPECT_TRUE(agreement.holds())
            << named.name << ", " << label << ": " << agreement.summary();
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, DeepAgreement, testing::ValuesIn(test_locations(false)),
                         test_name);
// Shown as disabled; --gtest_also_run_disabled_tests runs them.
INSTANTIATE_TEST_SUITE_P(DISABLED_KnownFaults, DeepAgreement,
                         testing::ValuesIn(test_locations(true)), test_name);

TEST(DeepAgreementRule, CountsThePromiseInWholePixels) {
    // 2,000 pixels: 4 may differ, 1 of them by more than 2.
    std::vector<std::uint32_t> direct(2000, 100);
    std::vector<std::uint32_t> engine = direct;
    engine[0] = 0; // an interior pixel against an escaping one is far off
    engine[1] = engine[2] = engine[3] = 102;
    EXPECT_TRUE(compare_counts(direct, engine, 50).holds());
    engine[4] = 98;
    EXPECT_FALSE(compare_counts(direct, engine, 50).holds()); // 5 differ
    engine[4] = 100;
    engine[1] = 103;
    EXPECT_FALSE(compare_counts(direct, engine, 50).holds()); // 2 off by more than 2
}

TEST(DirectRender, RefusesWhatIsNotADecimal) {
    for (const char *bad : {"abc", "1e", "0x10", "inf", "nan", "", "-", ".", "1.2.3", "1e+"})
        EXPECT_FALSE(is_decimal(bad)) << bad;
    for (const char *good :
         {"0", "-1.5", "+.5", "5.", "2.5620330788506154104770818136626e157", "1E-1000"})
        EXPECT_TRUE(is_decimal(good)) << good;
    DirectLocation location{"0", "0", "0", 10, 4, 3};
    EXPECT_THROW(direct_render(location), std::invalid_argument); // zoom 0
}

} // namespace
