#include "tests/picture/png_reading.h"

#include <png.h>
#include <zlib.h>

std::vector<unsigned char> read_png(const std::string &bytes, PixelLayout layout, int *width,
                                    int *height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return {};
    }
    image.format = layout == PixelLayout::rgb8    ? PNG_FORMAT_RGB
                   : layout == PixelLayout::rgba8 ? PNG_FORMAT_RGBA
                                                  : PNG_FORMAT_LINEAR_Y;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return {};
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

namespace {

unsigned long be32(const std::string &bytes, size_t at) {
    return static_cast<unsigned long>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<unsigned long>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<unsigned long>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<unsigned long>(static_cast<unsigned char>(bytes[at + 3]));
}

// Calls take(type, data) for every chunk after the signature.
template <typename Take> void each_chunk(const std::string &png, Take take) {
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = be32(png, at);
        take(png.substr(at + 4, 4), png.substr(at + 8, length));
        at += 12 + length;
    }
}

} // namespace

std::string inflated_image_data(const std::string &png, size_t expected_size) {
    std::string data;
    each_chunk(png, [&](const std::string &type, const std::string &chunk) {
        if (type == "IDAT") {
            data += chunk;
        }
    });
    std::string out(expected_size + 1, '\0');
    uLongf size = out.size();
    uLong used = data.size();
    if (uncompress2(reinterpret_cast<Bytef *>(&out[0]), &size,
                    reinterpret_cast<const Bytef *>(data.data()), &used) != Z_OK ||
        used != data.size()) {
        return {};
    }
    out.resize(size);
    return out;
}

int image_data_chunks(const std::string &png) {
    int count = 0;
    each_chunk(png, [&](const std::string &type, const std::string &) { count += type == "IDAT"; });
    return count;
}
