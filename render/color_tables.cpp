// The color schemes as tables by escape count, filled from scheme_color: a
// lookup per pixel instead of the scheme's divisions, with the very same
// channel values. The Julia tables are indexed by the count, whose stored
// value is 8 x the count. They are filled once, by the first call, under the
// language's guard for a local static, so renderers on several threads may
// ask at once.
#include "render/colouring.h"
#include "render/render.h"

namespace {

constexpr int highest_count = 256;

// Schemes 0 .. 4 and, for every other index, scheme_color's last case.
struct SchemeTables {
    int16_t mandel[6][highest_count + 1][3];
    int16_t julia[6][highest_count + 1][3];
};

SchemeTables filled_tables() {
    SchemeTables tables = {};
    for (int scheme = 0; scheme < 6; ++scheme) {
        for (int count = 1; count <= highest_count; ++count) { // no count is 0
            scheme_color(scheme, count, tables.mandel[scheme][count]);
            scheme_color(scheme, 8 * count, tables.julia[scheme][count]);
        }
    }
    return tables;
}

int table_row(int scheme) {
    return (scheme >= 0 && scheme <= 4) ? scheme : 5;
}

// A scheme as the bytes on screen, the low 8 bits of each channel: a
// colouring's context.
struct ClassicScheme {
    unsigned char colors[highest_count + 1][3];
    int shift; // stored value to count: 3 for the Julia set
};

struct ByteTables {
    ClassicScheme schemes[2][6]; // Mandelbrot, Julia
};

ByteTables filled_byte_tables() {
    ByteTables bytes = {};
    for (int julia = 0; julia < 2; ++julia) {
        for (int row = 0; row < 6; ++row) {
            ClassicScheme &scheme = bytes.schemes[julia][row];
            const int16_t *channels = color_table(row, julia);
            for (int i = 0; i < 3 * (highest_count + 1); ++i) {
                scheme.colors[i / 3][i % 3] = static_cast<unsigned char>(channels[i] & 0xff);
            }
            scheme.shift = julia ? 3 : 0;
        }
    }
    return bytes;
}

int stored_count(int stored, int shift) {
    const int count = stored >> shift;
    return count < 0 ? 0 : count > highest_count ? highest_count : count;
}

// Counts past the table's go round it again: 257 is coloured as 1.
int cycled_count(uint32_t count) {
    return count == 0 ? 0 : static_cast<int>((count - 1) % highest_count) + 1;
}

void colour_classic(const void *context, const EscapeValues *values, unsigned char *rgb) {
    const ClassicScheme *scheme = static_cast<const ClassicScheme *>(context);
    for (size_t p = 0; p < values->pixels; ++p) {
        const int count = values->stored != nullptr ? stored_count(values->stored[p], scheme->shift)
                          : values->counts != nullptr ? cycled_count(values->counts[p])
                                                      : 0;
        const unsigned char *color = scheme->colors[count];
        rgb[3 * p] = color[0];
        rgb[3 * p + 1] = color[1];
        rgb[3 * p + 2] = color[2];
    }
}

} // namespace

const int16_t *color_table(int scheme, int julia) {
    static const SchemeTables tables = filled_tables();
    const int row = table_row(scheme);
    return julia ? tables.julia[row][0] : tables.mandel[row][0];
}

Colouring classic_colouring(int scheme, int julia) {
    static const ByteTables bytes = filled_byte_tables();
    return Colouring{colour_classic, &bytes.schemes[julia != 0][table_row(scheme)]};
}
