// PNGs deflated in pieces on several threads: the very bytes of the PNG
// made on one, for pictures of several batches of pieces in every layout;
// one zlib stream that inflates whole with its checksum right; the pixels
// read back as written.
#include "picture/picture_writer.h"
#include "tests/picture/png_reading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the tasks on threads of its own, in whatever order they come.
void run_on_threads(void *runner, int count, void (*task)(void *, int), void *context) {
    const int threads = *static_cast<const int *>(runner);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
                task(context, i);
            }
        });
    }
    for (std::thread &thread : pool) {
        thread.join();
    }
}

int append(void *context, const unsigned char *bytes, size_t size) {
    static_cast<std::string *>(context)->append(reinterpret_cast<const char *>(bytes), size);
    return 1;
}

// Smooth runs with some noise, as pictures have: every filter gets chosen
// somewhere and the pieces compress quickly. With flat bands, every other
// band of 150 rows is one colour, as the inside of the set is: its pieces
// are deflated by zlib, the detailed ones by igzip, in one stream.
std::vector<unsigned char> picture_like(size_t size, int width, bool flat_bands) {
    std::vector<unsigned char> pixels(size);
    for (size_t i = 0; i < size; ++i) {
        const size_t x = i % (3 * width);
        const size_t y = i / (3 * width);
        pixels[i] = flat_bands && y / 150 % 2 == 0
                        ? 17
                        : static_cast<unsigned char>(
                              (x * y / 97 + (y / 50) * 40 + ((i * 2654435761u) >> 29)) & 0xff);
    }
    return pixels;
}

// The PNG made in bands of `band` rows, on `threads` threads (1: no runner).
std::string png_of(const std::vector<unsigned char> &pixels, PixelLayout layout, int width,
                   int height, int threads, int band) {
    const size_t row = pixels.size() / height;
    std::string bytes;
    const TaskRunner runner = {run_on_threads, &threads, threads};
    PictureWriter *writer = picture_begin(ByteSink{append, &bytes}, PictureFormat::png, layout,
                                          width, height, threads > 1 ? &runner : nullptr);
    EXPECT_NE(writer, nullptr);
    for (int first = 0; first < height; first += band) {
        const int rows = first + band <= height ? band : height - first;
        EXPECT_TRUE(picture_rows(writer, pixels.data() + row * first, rows));
    }
    EXPECT_TRUE(picture_end(writer));
    return bytes;
}

TEST(PngOnThreads, TheBytesAreTheSameForEveryThreadCount) {
    const struct {
        PixelLayout layout;
        int pixel_bytes;
        int width;
        int height;
        bool flat_bands;
    } cases[] = {
        {PixelLayout::rgb8, 3, 1500, 1000, false}, {PixelLayout::rgb8, 3, 1500, 1000, true},
        {PixelLayout::rgba8, 4, 777, 1203, true},  {PixelLayout::grey16, 2, 1500, 900, false},
        {PixelLayout::rgb8, 3, 65535, 20, false}, // three rows a piece, one for the dictionary
    };
    for (const auto &c : cases) {
        const std::vector<unsigned char> pixels = picture_like(
            static_cast<size_t>(c.pixel_bytes) * c.width * c.height, c.width, c.flat_bands);
        const std::string one = png_of(pixels, c.layout, c.width, c.height, 1, c.height);
        EXPECT_GE(image_data_chunks(one), 7) << c.width << " wide: a picture of many pieces";
        for (int threads : {3, 8}) {
            EXPECT_TRUE(png_of(pixels, c.layout, c.width, c.height, threads, 7) == one)
                << c.width << " wide, " << threads << " threads";
        }
        const size_t line = static_cast<size_t>(c.pixel_bytes) * c.width + 1;
        EXPECT_EQ(inflated_image_data(one, line * c.height).size(), line * c.height)
            << c.width << " wide: one whole zlib stream";
        int width = 0;
        int height = 0;
        // The reader gives 16-bit samples in host order, as they went in.
        EXPECT_TRUE(read_png(one, c.layout, &width, &height) == pixels) << c.width << " wide";
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

} // namespace
