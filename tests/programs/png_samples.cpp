#include "tests/programs/png_samples.h"

#include "tests/programs/run_program.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

std::string png_samples(const std::string &path, int bit_depth, int color_type) {
    const std::string file = read_file(path);
    // IHDR is the first chunk: width, height, bit depth, colour type.
    if (file.size() < 26 || file.compare(1, 3, "PNG") != 0 || file[24] != bit_depth ||
        file[25] != color_type) {
        return "";
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        return "";
    }
    // Without colour space chunks 16-bit samples count as linear: read as they are.
    image.format = bit_depth == 16 ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, NULL, pixels.data(), 0, NULL)) {
        return "";
    }
    std::string samples;
    if (bit_depth == 16) {
        for (size_t i = 0; i < pixels.size(); i += 2) {
            uint16_t value;
            std::memcpy(&value, &pixels[i], 2);
            samples += static_cast<char>(value >> 8);
            samples += static_cast<char>(value & 0xff);
        }
    } else {
        samples.assign(pixels.begin(), pixels.end());
    }
    return samples;
}
