// Jumping the random generator ahead without drawing.
#pragma once

#include <cstdint>

// Leaves random_state where `draws` calls of random_draw would leave it, in
// O(log draws) steps.
void random_skip(uint32_t draws);
