#include "tests/deep/count_agreement.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace zq_deep_check {

bool Agreement::holds() const {
    // Integer forms of 99.8 % and 1 in 2,000.
    return pixels > 0 && (pixels - identical) * 1000 <= pixels * 2 &&
           off_by_more_than_2 * 2000 <= pixels;
}

std::string Agreement::summary() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%zu pixels: %.3f %% identical, %zu differ, %zu off by more than 2, largest "
                  "difference %u",
                  pixels, pixels ? 100.0 * static_cast<double>(identical) / pixels : 0.0,
                  pixels - identical, off_by_more_than_2, largest_difference);
    std::string text = line;
    for (const std::string &example : examples)
        text += "; " + example;
    return text;
}

Agreement compare_counts(const std::vector<std::uint32_t> &direct,
                         const std::vector<std::uint32_t> &engine, int width, int first_row) {
    Agreement agreement;
    if (direct.size() != engine.size() || width <= 0)
        return agreement;
    agreement.pixels = direct.size();
    for (std::size_t i = 0; i < direct.size(); ++i) {
        const std::uint32_t a = direct[i];
        const std::uint32_t b = engine[i];
        if (a == b) {
            ++agreement.identical;
            continue;
        }
        // An interior pixel (0) against any count is as far as it gets.
        const std::uint32_t difference = a == 0 || b == 0 ? UINT32_MAX : (a > b ? a - b : b - a);
        agreement.largest_difference = std::max(agreement.largest_difference, difference);
        if (difference > 2)
            ++agreement.off_by_more_than_2;
        if (agreement.examples.size() < 8)
            agreement.examples.push_back(std::to_string(i % static_cast<std::size_t>(width)) + "," +
                                         std::to_string(i / static_cast<std::size_t>(width) +
                                                        static_cast<std::size_t>(first_row)) +
                                         " " + std::to_string(a) + "/" + std::to_string(b));
    }
    return agreement;
}

std::vector<std::uint32_t> read_counts(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint32_t> counts(bytes.size() / 4);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        std::uint32_t value = 0;
        for (int b = 3; b >= 0; --b)
            value =
                value << 8 | static_cast<unsigned char>(bytes[4 * i + static_cast<unsigned>(b)]);
        counts[i] = value;
    }
    return bytes.size() % 4 == 0 ? counts : std::vector<std::uint32_t>{};
}

bool write_counts(const std::string &path, const std::vector<std::uint32_t> &counts) {
    std::string bytes(counts.size() * 4, '\0');
    for (std::size_t i = 0; i < counts.size(); ++i)
        for (unsigned b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<char>(counts[i] >> (8 * b) & 0xFF);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace zq_deep_check
