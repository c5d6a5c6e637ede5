// The color schemes as tables by escape count, filled once from
// scheme_color: a lookup per pixel instead of the scheme's divisions, with
// the very same channel values. The Julia tables are indexed by the count,
// whose stored value is 8 x the count.
#include "render/render.h"

// Schemes 0 .. 4 and, for every other index, scheme_color's last case.
static int16_t mandel_tables[6][257][3];
static int16_t julia_tables[6][257][3];
static int tables_filled = 0;

static void fill_tables() {
    for (int scheme = 0; scheme < 6; ++scheme) {
        for (int count = 1; count <= 256; ++count) { // no count is 0
            scheme_color(scheme, count, mandel_tables[scheme][count]);
            scheme_color(scheme, 8 * count, julia_tables[scheme][count]);
        }
    }
    tables_filled = 1;
}

const int16_t *color_table(int scheme, int julia) {
    if (!tables_filled) {
        fill_tables();
    }
    const int row = (scheme >= 0 && scheme <= 4) ? scheme : 5;
    return julia ? julia_tables[row][0] : mandel_tables[row][0];
}
