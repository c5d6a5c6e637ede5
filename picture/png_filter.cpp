// One pass reads the row and the row above and sums the magnitude each
// filter would give; a second writes the chosen filter's bytes. Both loops
// are written without branches (Paeth's three-way choice as selects) so the
// compiler keeps them in vector registers.
#include "picture/png_filter.h"

#include <cstdint>
#include <cstring>

namespace {

// The magnitude of a filtered byte read as signed: 0 .. 128.
inline uint32_t magnitude(int value) {
    const int8_t s = static_cast<int8_t>(static_cast<uint8_t>(value));
    return static_cast<uint32_t>(s < 0 ? -s : s);
}

inline int paeth(int left, int up, int up_left) {
    const int p = left + up - up_left;
    const int pa = p > left ? p - left : left - p;
    const int pb = p > up ? p - up : up - p;
    const int pc = p > up_left ? p - up_left : up_left - p;
    const int b_or_c = pb <= pc ? up : up_left;
    return pa <= pb && pa <= pc ? left : b_or_c;
}

// The byte of filter f at i: x the byte, a the byte a pixel to the left,
// b the byte above, c the byte above a.
inline int predictor(int filter, int a, int b, int c) {
    switch (filter) {
    case 1:
        return a;
    case 2:
        return b;
    case 3:
        return (a + b) >> 1;
    case 4:
        return paeth(a, b, c);
    default:
        return 0;
    }
}

template <int filter>
void write_filtered(const unsigned char *row, const unsigned char *above, size_t size, int n,
                    unsigned char *out) {
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        out[i] = static_cast<unsigned char>(row[i] - predictor(filter, 0, above[i], 0));
    }
    for (size_t i = n; i < size; ++i) {
        out[i] = static_cast<unsigned char>(row[i] -
                                            predictor(filter, row[i - n], above[i], above[i - n]));
    }
}

} // namespace

uint32_t png_filter_row(const unsigned char *row, const unsigned char *above, size_t row_bytes,
                        int pixel_bytes, unsigned char *out, unsigned char *scratch) {
    if (above == nullptr) {
        std::memset(scratch, 0, row_bytes);
        above = scratch;
    }
    const size_t n = static_cast<size_t>(pixel_bytes) < row_bytes ? pixel_bytes : row_bytes;
    uint32_t none = 0, sub = 0, up = 0, average = 0, paeth_sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const int x = row[i], b = above[i];
        none += magnitude(x);
        sub += magnitude(x);
        up += magnitude(x - b);
        average += magnitude(x - (b >> 1));
        paeth_sum += magnitude(x - b);
    }
    for (size_t i = n; i < row_bytes; ++i) {
        const int x = row[i], a = row[i - n], b = above[i], c = above[i - n];
        none += magnitude(x);
        sub += magnitude(x - a);
        up += magnitude(x - b);
        average += magnitude(x - ((a + b) >> 1));
        paeth_sum += magnitude(x - paeth(a, b, c));
    }
    const uint32_t sums[5] = {none, sub, up, average, paeth_sum};
    int best = 0;
    for (int filter = 1; filter < 5; ++filter) {
        if (sums[filter] < sums[best]) {
            best = filter;
        }
    }
    using Writer =
        void (*)(const unsigned char *, const unsigned char *, size_t, int, unsigned char *);
    static const Writer writers[5] = {write_filtered<0>, write_filtered<1>, write_filtered<2>,
                                      write_filtered<3>, write_filtered<4>};
    out[0] = static_cast<unsigned char>(best);
    writers[best](row, above, row_bytes, static_cast<int>(n), out + 1);
    return sums[best];
}
