// The color schemes as tables by escape count, filled from scheme_color: a
// lookup per pixel instead of the scheme's divisions, with the very same
// channel values. The Julia tables are indexed by the count, whose stored
// value is 8 x the count. They are filled once, by the first call, under the
// language's guard for a local static, so renderers on several threads may
// ask at once.
#include "render/render.h"

namespace {

// Schemes 0 .. 4 and, for every other index, scheme_color's last case.
struct SchemeTables {
    int16_t mandel[6][257][3];
    int16_t julia[6][257][3];
};

SchemeTables filled_tables() {
    SchemeTables tables = {};
    for (int scheme = 0; scheme < 6; ++scheme) {
        for (int count = 1; count <= 256; ++count) { // no count is 0
            scheme_color(scheme, count, tables.mandel[scheme][count]);
            scheme_color(scheme, 8 * count, tables.julia[scheme][count]);
        }
    }
    return tables;
}

} // namespace

const int16_t *color_table(int scheme, int julia) {
    static const SchemeTables tables = filled_tables();
    const int row = (scheme >= 0 && scheme <= 4) ? scheme : 5;
    return julia ? tables.julia[row][0] : tables.mandel[row][0];
}
