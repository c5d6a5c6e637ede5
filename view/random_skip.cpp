// n steps of state = state x a + c (mod 2^32) are one step of the map
// state x a^n + c (a^(n-1) + ... + a + 1): composed here by squaring.
#include "view/random_skip.h"
#include "view/random.h"

void random_skip(uint32_t draws) {
    uint32_t total_mul = 1;
    uint32_t total_add = 0;
    uint32_t step_mul = 1103515245u;
    uint32_t step_add = 12345u;
    while (draws != 0) {
        if (draws & 1u) {
            total_mul = total_mul * step_mul;
            total_add = total_add * step_mul + step_add;
        }
        step_add = step_add * step_mul + step_add;
        step_mul = step_mul * step_mul;
        draws >>= 1;
    }
    random_state = random_state * total_mul + total_add;
}
