// SDL's video started on a real display, for the classic window and the
// deep explorer's: never on the drivers that draw nowhere.
#pragma once

// Starts SDL's timer and video on the first of SDL's drivers that reaches a
// display (SDL_VIDEODRIVER, when set, decides alone); 0 when none does,
// with SDL's error saying why.
int has_display();
