// PNG files through libpng. Every libpng error lands in the setjmp of the
// one function that calls it; nothing but plain C is in between.
#include "hosts/headless/png_write.h"

#include <png.h>
#include <stdlib.h>

// libpng's messages are not shown: the caller names what failed from errno.
static void quiet_error(png_structp png, png_const_charp message) {
    (void)message;
    png_longjmp(png, 1);
}

static void quiet_warning(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

// One image of 8-bit samples (channels 3 or 4) or 16-bit samples (channels
// 1, host order, written big-endian as PNG wants).
static int write_image(FILE *file, int width, int height, int channels, const void *pixels) {
    const int bit_depth = channels == 1 ? 16 : 8;
    const size_t row_bytes = (size_t)width * (size_t)channels * (size_t)(bit_depth / 8);
    unsigned char *row = malloc(row_bytes > 0 ? row_bytes : 1);
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, quiet_error, quiet_warning);
    png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
    int written = 0;
    if (row != NULL && info != NULL && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, bit_depth,
                     channels == 4   ? PNG_COLOR_TYPE_RGB_ALPHA
                     : channels == 3 ? PNG_COLOR_TYPE_RGB
                                     : PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            if (channels != 1) {
                png_write_row(png, (const unsigned char *)pixels + (size_t)y * row_bytes);
                continue;
            }
            {
                const uint16_t *source = (const uint16_t *)pixels + (size_t)y * (size_t)width;
                for (int x = 0; x < width; ++x) {
                    row[2 * x] = (unsigned char)(source[x] >> 8);
                    row[2 * x + 1] = (unsigned char)(source[x] & 0xff);
                }
                png_write_row(png, row);
            }
        }
        png_write_end(png, info);
        written = 1;
    }
    png_destroy_write_struct(png != NULL ? &png : NULL, info != NULL ? &info : NULL);
    free(row);
    return written;
}

int png_write_rgb8(FILE *file, int width, int height, const unsigned char *rgb) {
    return write_image(file, width, height, 3, rgb);
}

int png_write_grey16(FILE *file, int width, int height, const uint16_t *values) {
    return write_image(file, width, height, 1, values);
}

int png_write_rgba8(FILE *file, int width, int height, const unsigned char *rgba) {
    return write_image(file, width, height, 4, rgba);
}
