// The stand-in host of the layer's tests (message_loop_test.cpp): its clock
// jumps to the next timer deadline when the loop would wait; with no
// deadline the loop ends, or, while stand_in_waits_for_wakes is set, waits
// until stand_in_wake (the loop's waker) is called.
#pragma once

#include <atomic>

extern std::atomic<int> stand_in_waits_for_wakes;
void stand_in_wake();
