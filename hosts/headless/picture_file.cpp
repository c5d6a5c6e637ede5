// The picture files of the `surface`, `counts` and `julia` commands, written
// whole or not at all by the picture writers.
#include "hosts/headless/headless.h"

#include "picture/picture_file.h"
#include "shell/shell.h"

#include <vector>

namespace {

struct FramePicture {
    PictureFormat format;
    const int16_t *values; // null: the surface
};

// What SetPixelV set, as 8-bit RGB: a binary PPM or a PNG.
int write_surface(ByteSink sink, PictureFormat format) {
    std::vector<unsigned char> rgb(3 * fixed_frame_width * fixed_frame_height);
    for (int p = 0; p < fixed_frame_width * fixed_frame_height; ++p) {
        const COLORREF color = frame_bitmap != NULL ? frame_bitmap->pixels[p] : 0;
        rgb[3 * p] = static_cast<unsigned char>(color & 0xff);
        rgb[3 * p + 1] = static_cast<unsigned char>((color >> 8) & 0xff);
        rgb[3 * p + 2] = static_cast<unsigned char>((color >> 16) & 0xff);
    }
    return picture_write(sink, format, PixelLayout::rgb8, fixed_frame_width, fixed_frame_height,
                         rgb.data());
}

// A count frame as 16-bit grey, storage row 0 at the top: a binary PGM
// (big-endian) or a PNG. The values are 1 .. 2048, so the bits are kept as
// they are.
int write_counts(ByteSink sink, const int16_t *values, PictureFormat format) {
    std::vector<uint16_t> grey(frame_width * frame_height);
    for (size_t p = 0; p < grey.size(); ++p) {
        grey[p] = static_cast<uint16_t>(values[p]);
    }
    return picture_write(sink, format, PixelLayout::grey16, frame_width, frame_height, grey.data());
}

int produce_frame_picture(ByteSink sink, void *context) {
    const FramePicture *picture = static_cast<const FramePicture *>(context);
    return picture->values == NULL ? write_surface(sink, picture->format)
                                   : write_counts(sink, picture->values, picture->format);
}

} // namespace

int write_picture_file(const char *path, const int16_t *values) {
    // The name given decides the format, not the name a link leads to.
    FramePicture picture = {picture_format_of(path), values};
    return write_whole_file(path, produce_frame_picture, &picture);
}
