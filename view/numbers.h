// Two small conversions the program's arithmetic needs in several places.
#pragma once

// Truncates toward zero into *result when the value is finite and its
// truncation fits an int; otherwise converts nothing and returns 0 (in C++
// the conversion of a NaN, an infinity or an out-of-range value is undefined).
int truncate_to_int(double value, int *result);

// The value as it is printed: C libraries print a NaN's sign differently
// (glibc "-nan", the Windows build's "nan"), and a view zoomed out past the
// float range is full of NaNs, so they are printed without sign.
double printable(double value);
