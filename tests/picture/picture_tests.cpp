// The picture writers: band by band gives the very bytes of the whole
// picture, PNG reads back as written, Netpbm as the format says, and every
// failure (a sink that stops taking bytes, rows missing, a layout the format
// cannot hold) is reported and, for files, leaves the old file.
#include "picture/picture_file.h"
#include "picture/picture_writer.h"
#include "tests/picture/png_reading.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Case {
    PictureFormat format;
    PixelLayout layout;
    const char *name;
};

const Case cases[] = {
    {PictureFormat::netpbm, PixelLayout::rgb8, "PPM"},
    {PictureFormat::netpbm, PixelLayout::grey16, "PGM"},
    {PictureFormat::png, PixelLayout::rgb8, "PNG RGB"},
    {PictureFormat::png, PixelLayout::rgba8, "PNG RGBA"},
    {PictureFormat::png, PixelLayout::grey16, "PNG grey"},
};

size_t pixel_bytes(PixelLayout layout) {
    return layout == PixelLayout::rgb8 ? 3 : layout == PixelLayout::rgba8 ? 4 : 2;
}

// Pixels that differ in every byte and row, so a lost or swapped byte shows.
std::vector<unsigned char> test_pixels(PixelLayout layout, int width, int height) {
    std::vector<unsigned char> pixels(pixel_bytes(layout) * width * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>((i * 7919 + i / 13) & 0xff);
    }
    return pixels;
}

// A case's test pixels and the whole picture written from them in memory.
struct Written {
    std::vector<unsigned char> pixels;
    std::string bytes;
};

// Every case written whole at width x height, handed to check.
template <typename Check> void for_every_case_written(int width, int height, Check check) {
    for (const Case &c : cases) {
        Written whole;
        whole.pixels = test_pixels(c.layout, width, height);
        ASSERT_TRUE(
            picture_in_memory(c.format, c.layout, width, height, whole.pixels.data(), &whole.bytes))
            << c.name;
        check(c, whole);
    }
}

int append(void *context, const unsigned char *bytes, size_t size) {
    static_cast<std::string *>(context)->append(reinterpret_cast<const char *>(bytes), size);
    return 1;
}

// Takes bytes until its budget is spent, then refuses.
struct Budget {
    size_t left;
};

int spend(void *context, const unsigned char *, size_t size) {
    Budget *budget = static_cast<Budget *>(context);
    if (size > budget->left) {
        return 0;
    }
    budget->left -= size;
    return 1;
}

TEST(PictureWriters, BandByBandGivesTheBytesOfTheWholePicture) {
    const int width = 13;
    const int height = 11;
    for_every_case_written(width, height, [&](const Case &c, const Written &whole) {
        for (int band : {1, 4, height}) {
            std::string banded;
            PictureWriter *writer =
                picture_begin(ByteSink{append, &banded}, c.format, c.layout, width, height);
            ASSERT_NE(writer, nullptr) << c.name;
            for (int first = 0; first < height; first += band) {
                const int rows = first + band <= height ? band : height - first;
                EXPECT_TRUE(picture_rows(
                    writer, whole.pixels.data() + pixel_bytes(c.layout) * width * first, rows));
            }
            EXPECT_TRUE(picture_end(writer)) << c.name;
            EXPECT_EQ(banded, whole.bytes) << c.name << ", bands of " << band;
        }
    });
}

TEST(PictureWriters, PicturesReadBackAsWritten) {
    const int width = 5;
    const int height = 3;
    for_every_case_written(width, height, [&](const Case &c, const Written &written) {
        const std::vector<unsigned char> &pixels = written.pixels;
        std::vector<unsigned char> expected = pixels;
        if (c.layout == PixelLayout::grey16) {
            // Host-order samples in, big-endian in the file.
            const uint16_t *values = reinterpret_cast<const uint16_t *>(pixels.data());
            for (int i = 0; i < width * height; ++i) {
                expected[2 * i] = static_cast<unsigned char>(values[i] >> 8);
                expected[2 * i + 1] = static_cast<unsigned char>(values[i] & 0xff);
            }
        }
        if (c.format == PictureFormat::netpbm) {
            const std::string header =
                c.layout == PixelLayout::rgb8 ? "P6\n5 3\n255\n" : "P5\n5 3\n65535\n";
            EXPECT_EQ(written.bytes, header + std::string(expected.begin(), expected.end()))
                << c.name;
            return;
        }
        int read_width = 0;
        int read_height = 0;
        // The reader gives 16-bit samples in host order, as they went in.
        EXPECT_EQ(read_png(written.bytes, c.layout, &read_width, &read_height), pixels) << c.name;
        EXPECT_EQ(read_width, width);
        EXPECT_EQ(read_height, height);
    });
}

TEST(PictureWriters, FailuresAreReported) {
    const int width = 40;
    const int height = 30;
    for_every_case_written(width, height, [&](const Case &c, const Written &whole) {
        // A sink that stops at any point: at the start, midway, at the last byte.
        for (size_t budget : {size_t{0}, whole.bytes.size() / 2, whole.bytes.size() - 1}) {
            Budget b = {budget};
            EXPECT_FALSE(picture_write(ByteSink{spend, &b}, c.format, c.layout, width, height,
                                       whole.pixels.data()))
                << c.name << ", " << budget << " bytes taken";
        }
        // Rows missing, or too many.
        std::string bytes;
        PictureWriter *writer =
            picture_begin(ByteSink{append, &bytes}, c.format, c.layout, width, height);
        ASSERT_NE(writer, nullptr);
        EXPECT_TRUE(picture_rows(writer, whole.pixels.data(), height - 1));
        EXPECT_FALSE(picture_end(writer)) << c.name << ", a row missing";
        writer = picture_begin(ByteSink{append, &bytes}, c.format, c.layout, width, height);
        ASSERT_NE(writer, nullptr);
        EXPECT_FALSE(picture_rows(writer, whole.pixels.data(), height + 1));
        EXPECT_FALSE(picture_end(writer)) << c.name << ", a row too many";
    });
    std::string bytes;
    EXPECT_EQ(
        picture_begin(ByteSink{append, &bytes}, PictureFormat::netpbm, PixelLayout::rgba8, 1, 1),
        nullptr);
    EXPECT_EQ(picture_begin(ByteSink{append, &bytes}, PictureFormat::png, PixelLayout::rgb8, 0, 1),
              nullptr);
}

TEST(PictureWriters, FormatFollowsTheName) {
    EXPECT_EQ(picture_format_of("a.png"), PictureFormat::png);
    EXPECT_EQ(picture_format_of("A.PnG"), PictureFormat::png);
    EXPECT_EQ(picture_format_of(".png"), PictureFormat::png);
    EXPECT_EQ(picture_format_of("png"), PictureFormat::netpbm);
    EXPECT_EQ(picture_format_of("a.png.ppm"), PictureFormat::netpbm);
}

std::string file_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int produce_text(ByteSink sink, void *context) {
    const std::string *text = static_cast<const std::string *>(context);
    const size_t half = text->size() / 2;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text->data());
    // Half, then the rest; "FAIL" gives up after the first half.
    return sink.write(sink.context, bytes, half) && *text != "FAIL" &&
           sink.write(sink.context, bytes + half, text->size() - half);
}

TEST(WholeFiles, AFileIsReplacedWholeOrNotAtAll) {
    char folder[] = "/tmp/zq_picture_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/picture.ppm";
    std::string first = "first contents";
    EXPECT_EQ(write_whole_file(path.c_str(), produce_text, &first), 0);
    EXPECT_EQ(file_text(path), first);
    std::string failing = "FAIL";
    EXPECT_NE(write_whole_file(path.c_str(), produce_text, &failing), 0);
    EXPECT_EQ(file_text(path), first);
    std::string second = "second";
    EXPECT_EQ(write_whole_file(path.c_str(), produce_text, &second), 0);
    EXPECT_EQ(file_text(path), second);
    // Nothing left beside it, and nothing made where the folder is missing.
    const std::string missing = std::string(folder) + "/no/picture.ppm";
    EXPECT_NE(write_whole_file(missing.c_str(), produce_text, &second), 0);
    EXPECT_EQ(std::remove(path.c_str()), 0);
    EXPECT_EQ(rmdir(folder), 0); // fails if a temporary file was left
}

} // namespace
