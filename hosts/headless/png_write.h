// PNG files through libpng, in C: libpng reports errors with longjmp, which
// must not cross C++ frames with objects to destroy, so its calls stay here.
#pragma once

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

// Write a whole image to the file, rows top first: 8-bit RGB (three bytes a
// pixel), 8-bit RGBA (four) or 16-bit grey. Return 1, or 0 when libpng or
// the file failed.
int png_write_rgb8(FILE *file, int width, int height, const unsigned char *rgb);
int png_write_rgba8(FILE *file, int width, int height, const unsigned char *rgba);
int png_write_grey16(FILE *file, int width, int height, const uint16_t *values);

#ifdef __cplusplus
}
#endif
