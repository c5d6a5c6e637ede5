// zq_icon_maker PICTURE.ppm OUTDIR: the program's icons from a picture the
// headless program rendered. Keeps the middle square of the picture, scales
// it to each icon size by averaging the source area under every pixel, and
// writes OUTDIR/zephyrquill-SIZE.png for the desktop theme sizes and the web
// page's (192, 512), OUTDIR/zephyrquill.ico for Windows: a 32-bit bitmap
// entry for 16, 32 and 48 pixels and a 32-bit (RGBA) PNG entry for 256, and
// OUTDIR/window_icon.inc, the 64 pixel icon's RGB bytes as a C initializer
// list, which the desktop program compiles in as its window's icon. The
// output depends only on the picture.
#include "picture/picture_file.h"
#include "picture/picture_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // rows top first
};

static const int png_sizes[] = {16, 32, 48, 64, 128, 192, 256, 512};
static const int ico_bitmap_sizes[] = {16, 32, 48};
static const int ico_png_size = 256;
static const int window_icon_size = 64; // hosts/desktop/window_icon.cpp

static int fail(const std::string &message) {
    std::fprintf(stderr, "zq_icon_maker: %s\n", message.c_str());
    return 1;
}

// What is left of an open file, from where it stands.
static std::string read_rest(std::FILE *file) {
    std::string data;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.append(buffer, got);
    }
    return data;
}

static std::string read_whole(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == NULL) {
        return std::string();
    }
    std::string data = read_rest(file);
    std::fclose(file);
    return data;
}

// A binary PPM with a 255 maximum, as the headless program writes it.
static int read_ppm(const std::string &path, Image &image) {
    const std::string data = read_whole(path);
    int header = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d 255%n", &image.width, &image.height, &header) != 2 ||
        header == 0 || image.width <= 0 || image.height <= 0 || image.width > 65535 ||
        image.height > 65535) {
        return 0;
    }
    const size_t size = 3 * static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (data.size() != static_cast<size_t>(header) + 1 + size) {
        return 0;
    }
    image.rgb.assign(data.begin() + header + 1, data.end());
    return 1;
}

static Image middle_square(const Image &image) {
    Image square;
    const int side = image.width < image.height ? image.width : image.height;
    const int left = (image.width - side) / 2;
    const int top = (image.height - side) / 2;
    square.width = square.height = side;
    for (int y = 0; y < side; ++y) {
        const unsigned char *row =
            &image.rgb[3 * (static_cast<size_t>(top + y) * image.width + left)];
        square.rgb.insert(square.rgb.end(), row, row + 3 * side);
    }
    return square;
}

// How much of source pixel s (of n) lies under target pixel t (of m), in
// source pixels: the overlap of [s, s+1) with [t*n/m, (t+1)*n/m).
static double overlap(int s, int t, int n, int m) {
    const double start = static_cast<double>(t) * n / m;
    const double end = static_cast<double>(t + 1) * n / m;
    const double low = s > start ? s : start;
    const double high = s + 1 < end ? s + 1 : end;
    return high > low ? high - low : 0.0;
}

// Each target pixel is the area-weighted mean of the source pixels under it:
// a box filter going down, a nearest neighbour with blended edges going up.
static Image scaled(const Image &square, int size) {
    Image out;
    out.width = out.height = size;
    out.rgb.resize(3 * static_cast<size_t>(size) * size);
    const int n = square.width;
    for (int ty = 0; ty < size; ++ty) {
        const int sy_first = static_cast<int>(static_cast<long long>(ty) * n / size);
        const int sy_last = static_cast<int>((static_cast<long long>(ty + 1) * n - 1) / size);
        for (int tx = 0; tx < size; ++tx) {
            const int sx_first = static_cast<int>(static_cast<long long>(tx) * n / size);
            const int sx_last = static_cast<int>((static_cast<long long>(tx + 1) * n - 1) / size);
            double sum[3] = {0, 0, 0};
            double weight = 0;
            for (int sy = sy_first; sy <= sy_last; ++sy) {
                const double wy = overlap(sy, ty, n, size);
                for (int sx = sx_first; sx <= sx_last; ++sx) {
                    const double w = wy * overlap(sx, tx, n, size);
                    const unsigned char *p = &square.rgb[3 * (static_cast<size_t>(sy) * n + sx)];
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += w * p[c];
                    }
                    weight += w;
                }
            }
            for (int c = 0; c < 3; ++c) {
                const double mean = weight > 0 ? sum[c] / weight + 0.5 : 0.0;
                out.rgb[3 * (static_cast<size_t>(ty) * size + tx) + c] =
                    static_cast<unsigned char>(mean < 0     ? 0
                                               : mean > 255 ? 255
                                                            : mean);
            }
        }
    }
    return out;
}

// A PNG file, whole or not at all.
static int produce_png(ByteSink sink, void *context) {
    const Image *image = static_cast<const Image *>(context);
    return picture_write(sink, PictureFormat::png, PixelLayout::rgb8, image->width, image->height,
                         image->rgb.data());
}

static int write_png(const std::string &path, const Image &image) {
    return write_whole_file(path.c_str(), produce_png, const_cast<Image *>(&image)) == 0;
}

// The image as the bytes of an opaque RGBA PNG.
static std::string rgba_png(const Image &image) {
    std::vector<unsigned char> rgba;
    for (size_t p = 0; p < image.rgb.size(); p += 3) {
        rgba.insert(rgba.end(), &image.rgb[p], &image.rgb[p] + 3);
        rgba.push_back(0xff);
    }
    std::string data;
    picture_in_memory(PictureFormat::png, PixelLayout::rgba8, image.width, image.height,
                      rgba.data(), &data);
    return data;
}

static void put16(std::string &out, unsigned value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

static void put32(std::string &out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// An icon bitmap: the header with twice the height (colour and mask), the
// BGRA colour rows bottom first, then the all-clear 1-bit mask, each mask row
// padded to 4 bytes.
static std::string ico_bitmap(const Image &image) {
    const int size = image.width;
    const uint32_t mask_row = ((size + 31) / 32) * 4;
    std::string out;
    put32(out, 40);
    put32(out, size);
    put32(out, 2 * size);
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, 0);  // no compression
    put32(out, 4 * size * size + mask_row * size);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const unsigned char *p = &image.rgb[3 * (static_cast<size_t>(y) * size + x)];
            out += static_cast<char>(p[2]);
            out += static_cast<char>(p[1]);
            out += static_cast<char>(p[0]);
            out += static_cast<char>(0xff);
        }
    }
    out.append(mask_row * size, '\0');
    return out;
}

// Bytes made beforehand, as a whole-or-nothing file.
static int produce_bytes(ByteSink sink, void *context) {
    const std::string *bytes = static_cast<const std::string *>(context);
    return sink.write(sink.context, reinterpret_cast<const unsigned char *>(bytes->data()),
                      bytes->size());
}

static int write_ico(const std::string &path, const std::vector<int> &sizes,
                     const std::vector<std::string> &entries) {
    std::string out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, static_cast<unsigned>(entries.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        out += static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]); // 0 means 256
        out += static_cast<char>(sizes[i] >= 256 ? 0 : sizes[i]);
        out += '\0'; // no palette
        out += '\0';
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(entries[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(entries[i].size());
    }
    for (const std::string &entry : entries) {
        out += entry;
    }
    return write_whole_file(path.c_str(), produce_bytes, &out) == 0;
}

// The pixels' bytes, 16 a line, as the elements of a C array.
static int write_initializer(const std::string &path, const Image &image) {
    std::string text;
    char number[8];
    for (size_t i = 0; i < image.rgb.size(); ++i) {
        std::snprintf(number, sizeof number, "%d,", image.rgb[i]);
        text += number;
        text += i % 16 == 15 ? '\n' : ' ';
    }
    return write_whole_file(path.c_str(), produce_bytes, &text) == 0;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zq_icon_maker PICTURE.ppm OUTDIR\n");
        return 2;
    }
    Image picture;
    if (!read_ppm(argv[1], picture)) {
        return fail(std::string("cannot read a binary PPM from ") + argv[1]);
    }
    const Image square = middle_square(picture);
    const std::string folder = argv[2];
    for (int size : png_sizes) {
        const std::string path = folder + "/zephyrquill-" + std::to_string(size) + ".png";
        if (!write_png(path, scaled(square, size))) {
            return fail("cannot write " + path);
        }
    }
    std::vector<int> sizes;
    std::vector<std::string> entries;
    for (int size : ico_bitmap_sizes) {
        sizes.push_back(size);
        entries.push_back(ico_bitmap(scaled(square, size)));
    }
    sizes.push_back(ico_png_size);
    entries.push_back(rgba_png(scaled(square, ico_png_size)));
    if (entries.back().empty()) {
        return fail("cannot make the " + std::to_string(ico_png_size) + " pixel PNG");
    }
    const std::string ico = folder + "/zephyrquill.ico";
    if (!write_ico(ico, sizes, entries)) {
        return fail("cannot write " + ico);
    }
    const std::string pixels = folder + "/window_icon.inc";
    if (!write_initializer(pixels, scaled(square, window_icon_size))) {
        return fail("cannot write " + pixels);
    }
    return 0;
}
