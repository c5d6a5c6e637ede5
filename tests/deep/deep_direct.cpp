// deep_direct: the direct MPFR render of a location as counts, the same
// file `zephyrquill-deep render --counts` writes, or compared with one:
//   deep_direct --re RE --im IM --zoom ZOOM --iterations N --size WxH
//               [--counts FILE] [--compare ENGINE_COUNTS] [--threads N]
//               [--extra-bits B] [--rows FIRST:COUNT]
// --rows renders only those rows (to check some of a large picture; --compare
// then takes the whole picture's counts). With --compare it prints the agreement and exits 1 when
// the deep engine's promise does not hold. Status 2 for bad input.
#include "tests/deep/count_agreement.h"
#include "tests/deep/direct_render.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

int usage(const char *why) {
    std::fprintf(stderr, "deep_direct: %s\n", why);
    return 2;
}

bool parse_size(const char *text, int &width, int &height) {
    char *end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || *end != 'x')
        return false;
    const char *rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    zq_deep_check::DirectLocation location;
    std::string counts_path;
    std::string compare_path;
    int threads = 0;
    long extra_bits = 0;
    bool have_size = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage(("missing value after " + option).c_str());
        const char *value = argv[++i];
        if (option == "--re")
            location.re = value;
        else if (option == "--im")
            location.im = value;
        else if (option == "--zoom")
            location.zoom = value;
        else if (option == "--iterations") {
            char *end = nullptr;
            const unsigned long long n = std::strtoull(value, &end, 10);
            if (end == value || *end != '\0' || n < 1 || n > 100000000)
                return usage("iterations must be 1 to 100000000");
            location.iterations = static_cast<std::uint32_t>(n);
        } else if (option == "--size") {
            if (!parse_size(value, location.width, location.height))
                return usage("size must be WxH, each 1..16384");
            have_size = true;
        } else if (option == "--counts")
            counts_path = value;
        else if (option == "--compare")
            compare_path = value;
        else if (option == "--threads")
            threads = std::atoi(value);
        else if (option == "--extra-bits")
            extra_bits = std::atol(value);
        else if (option == "--rows") {
            if (std::sscanf(value, "%d:%d", &location.first_row, &location.row_count) != 2 ||
                location.row_count < 1)
                return usage("rows must be FIRST:COUNT");
        } else
            return usage(("unknown option " + option).c_str());
    }
    if (location.re.empty() || location.im.empty() || location.zoom.empty() ||
        location.iterations == 0 || !have_size)
        return usage("--re, --im, --zoom, --iterations and --size are needed");

    std::vector<std::uint32_t> counts;
    zq_deep_check::DirectStats stats;
    const auto start = std::chrono::steady_clock::now();
    try {
        counts = zq_deep_check::direct_render(location, threads, extra_bits, &stats);
    } catch (const std::invalid_argument &error) {
        return usage(error.what());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr,
                 "deep_direct: %dx%d in %.2f s, %ld bits to start, at most %ld, %ld pixels "
                 "redone deeper\n",
                 location.width, location.height, seconds, stats.start_bits, stats.most_bits,
                 stats.redone_pixels);
    if (!counts_path.empty() && !zq_deep_check::write_counts(counts_path, counts))
        return usage(("cannot write " + counts_path).c_str());
    if (compare_path.empty())
        return 0;
    std::vector<std::uint32_t> engine = zq_deep_check::read_counts(compare_path);
    const std::size_t whole =
        static_cast<std::size_t>(location.width) * static_cast<std::size_t>(location.height);
    if (engine.size() == whole && counts.size() < whole) {
        const auto from = engine.begin() +
                          static_cast<std::ptrdiff_t>(static_cast<std::size_t>(location.first_row) *
                                                      static_cast<std::size_t>(location.width));
        engine.assign(from, from + static_cast<std::ptrdiff_t>(counts.size()));
    }
    if (engine.size() != counts.size())
        return usage(
            (compare_path + " does not hold " + std::to_string(counts.size()) + " counts").c_str());
    const zq_deep_check::Agreement agreement =
        zq_deep_check::compare_counts(counts, engine, location.width, location.first_row);
    std::printf("%s: %s\n", agreement.holds() ? "agrees" : "DISAGREES",
                agreement.summary().c_str());
    return agreement.holds() ? 0 : 1;
}
