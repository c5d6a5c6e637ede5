// The program's random generator: a 32-bit linear congruential generator
// seeded with the calendar time, drawing integers 0 .. 32767.
#pragma once

#include <cstdint>

// The double nearest to 1/32767, by which a draw becomes a fraction.
constexpr double random_fraction_scale = 1.0 / 32767.0;

extern uint32_t random_state;

void random_seed(uint32_t seed);
int random_draw();

// The calendar time in whole seconds, modulo 2^32, as view_init seeds with.
// A fixed time can be set for reproducible runs (tests, the scripted program).
uint32_t calendar_time_seconds();
// How many times calendar_time_seconds has been asked, and what it last
// gave: a recorder learns from them what the view initialisations read.
uint64_t calendar_time_reads();
uint32_t last_calendar_time_read();
void fix_calendar_time(uint32_t seconds);
void unfix_calendar_time();
// Reads a calendar time given as text (a seed on a command line or in a
// page's address): decimal digits, leading zeros allowed, at most
// 4294967295 (as the script's `time N` reads it). Returns 0,
// leaving *seconds alone, for anything else.
int parse_calendar_time(const char *text, uint32_t *seconds);
