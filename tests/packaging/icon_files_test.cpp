// The icons as the desktop, the web page and Windows read them: each PNG has its
// size, and the .ico holds 32-bit images of 16, 32, 48 and 256 pixels, the
// small ones as bitmaps with a mask, the large one as an RGBA PNG.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

static std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

static uint32_t little(const std::string &data, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    }
    return value;
}

static uint32_t big32(const std::string &data, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    }
    return value;
}

struct PngHeader {
    uint32_t width, height;
    int bit_depth, color_type;
};

// The IHDR of a PNG (the first chunk), or zeros when it is not a PNG.
static PngHeader png_header(const std::string &data) {
    if (data.size() < 33 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        data.compare(12, 4, "IHDR") != 0) {
        return {0, 0, 0, 0};
    }
    return {big32(data, 16), big32(data, 20), data[24], data[25]};
}

TEST(Icons, ThemePngsHaveTheirSizes) {
    for (uint32_t size : {16u, 32u, 48u, 64u, 128u, 192u, 256u, 512u}) {
        const PngHeader header =
            png_header(read_file(ZQ_ICON_DIR "/zephyrquill-" + std::to_string(size) + ".png"));
        EXPECT_EQ(header.width, size);
        EXPECT_EQ(header.height, size);
        EXPECT_EQ(header.bit_depth, 8) << size;
        EXPECT_EQ(header.color_type, 2) << size; // RGB
    }
}

TEST(Icons, IcoHoldsBitmapsFor16To48AndAPngFor256) {
    const std::string ico = read_file(ZQ_ICON_DIR "/zephyrquill.ico");
    ASSERT_GE(ico.size(), 6u + 4 * 16);
    EXPECT_EQ(little(ico, 0, 2), 0u);
    EXPECT_EQ(little(ico, 2, 2), 1u); // an icon, not a cursor
    ASSERT_EQ(little(ico, 4, 2), 4u);
    const uint32_t sizes[] = {16, 32, 48, 256};
    for (int i = 0; i < 4; ++i) {
        const size_t entry = 6 + 16 * i;
        const uint32_t size = sizes[i];
        EXPECT_EQ(little(ico, entry, 1), size % 256) << size; // 0 means 256
        EXPECT_EQ(little(ico, entry + 1, 1), size % 256) << size;
        EXPECT_EQ(little(ico, entry + 6, 2), 32u) << size;
        const uint32_t length = little(ico, entry + 8, 4);
        const uint32_t offset = little(ico, entry + 12, 4);
        ASSERT_LE(static_cast<size_t>(offset) + length, ico.size()) << size;
        const std::string image = ico.substr(offset, length);
        if (size == 256) {
            const PngHeader header = png_header(image);
            EXPECT_EQ(header.width, size);
            EXPECT_EQ(header.height, size);
            EXPECT_EQ(header.color_type, 6); // RGBA
            continue;
        }
        // The header, BGRA rows, then a 1-bit mask with rows of whole 4 bytes.
        const uint32_t mask_row = (size + 31) / 32 * 4;
        ASSERT_EQ(length, 40 + 4 * size * size + mask_row * size) << size;
        EXPECT_EQ(little(image, 0, 4), 40u);
        EXPECT_EQ(little(image, 4, 4), size);
        EXPECT_EQ(little(image, 8, 4), 2 * size); // colour and mask
        EXPECT_EQ(little(image, 14, 2), 32u);
        EXPECT_EQ(image.find_first_not_of('\0', 40 + 4 * size * size), std::string::npos)
            << "the mask hides no pixel";
    }
}

// The picture shows the set: the middle of the 16 pixel icon is dark (the
// set), its corner is not.
TEST(Icons, TheSmallestIconStillShowsTheSet) {
    const std::string ico = read_file(ZQ_ICON_DIR "/zephyrquill.ico");
    ASSERT_GE(ico.size(), 22u);
    const std::string image = ico.substr(little(ico, 18, 4), little(ico, 14, 4));
    ASSERT_GE(image.size(), 40u + 4 * 16 * 16);
    auto brightness = [&](int x, int y) {
        const size_t at = 40 + 4 * ((15 - y) * 16 + x); // rows bottom first
        return static_cast<unsigned char>(image[at]) + static_cast<unsigned char>(image[at + 1]) +
               static_cast<unsigned char>(image[at + 2]);
    };
    EXPECT_LT(brightness(9, 8), 60);
    EXPECT_GT(brightness(1, 1), 200);
}

TEST(Icons, TheMakerRefusesWhatIsNotAPicture) {
    const std::string command = std::string(ZQ_ICON_MAKER) + " /nonexistent.ppm /tmp 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
