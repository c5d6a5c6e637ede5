// The classic colouring: for every scheme and kind, each stored value's
// bytes are the low 8 bits of scheme_color's channels; counts (as a deeper
// engine gives them) take the same colours and go round the table again.
#include "render/colouring.h"
#include "render/render.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ClassicColouring, TheLowBytesOfTheSchemesChannels) {
    for (int julia = 0; julia < 2; ++julia) {
        for (int scheme = 0; scheme < 7; ++scheme) { // 6 and above: the last case
            std::vector<int16_t> stored;
            std::vector<uint32_t> counts;
            for (int count = 1; count <= 256; ++count) {
                stored.push_back(static_cast<int16_t>(julia ? 8 * count : count));
                counts.push_back(static_cast<uint32_t>(count));
            }
            counts.push_back(257);
            counts.push_back(256 * 1000 + 5);
            counts.push_back(0);
            EscapeValues values = {};
            values.pixels = stored.size();
            values.stored = stored.data();
            std::vector<unsigned char> from_stored(3 * stored.size());
            colour_pixels(classic_colouring(scheme, julia), values, from_stored.data());
            values = {};
            values.pixels = counts.size();
            values.counts = counts.data();
            std::vector<unsigned char> from_counts(3 * counts.size());
            colour_pixels(classic_colouring(scheme, julia), values, from_counts.data());
            int wrong = 0;
            for (size_t p = 0; p < stored.size(); ++p) {
                int16_t rgb[3];
                scheme_color(scheme, stored[p], rgb);
                for (int k = 0; k < 3; ++k) {
                    wrong += from_stored[3 * p + k] != static_cast<unsigned char>(rgb[k] & 0xff);
                    wrong += from_counts[3 * p + k] != from_stored[3 * p + k];
                }
            }
            EXPECT_EQ(wrong, 0) << "scheme " << scheme << ", julia " << julia;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(from_counts[3 * 256 + k], from_stored[k]);         // 257 as 1
                EXPECT_EQ(from_counts[3 * 257 + k], from_stored[3 * 4 + k]); // as 5
                EXPECT_EQ(from_counts[3 * 258 + k], 0);                      // never escaped
            }
        }
    }
}

} // namespace
