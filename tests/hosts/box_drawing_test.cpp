// The message box of our own: finding its font, reading its text, laying it
// out. Needs the font install-deps installs (fonts-dejavu-core).
#include "hosts/desktop/box_drawing.h"
#include "hosts/desktop/box_font.h"
#include "hosts/desktop/font_finder.h"
#include "tests/hosts/surface_pixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TEST(FontFinder, TakesTheOverrideAndNamesItWhenItIsMissing) {
    std::string problem;
    EXPECT_EQ(find_box_font(debian_box_font, &problem), debian_box_font);
    EXPECT_EQ(find_box_font("/no/such/folder/font.ttf", &problem), "");
    EXPECT_NE(problem.find("/no/such/folder/font.ttf"), std::string::npos) << problem;
    EXPECT_NE(problem.find("ZEPHYRQUILL_BOX_FONT"), std::string::npos) << problem;
}

TEST(FontFinder, FindsDejaVuSansWithoutOverride) {
    std::string problem;
    EXPECT_EQ(find_box_font(NULL, &problem), debian_box_font) << problem;
}

// Every case in one test: the font is opened once and kept. A FIFO is
// refused at once, not waited on.
TEST(BoxFont, WhatIsNotAFontFileIsRefusedWithItsNameAndTheRealOneOpens) {
    const std::string junk = testing::TempDir() + "not_a_font.ttf";
    const std::string fifo = testing::TempDir() + "fifo_font.ttf";
    const std::string folder = testing::TempDir() + "folder_font.ttf";
    std::FILE *file = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is no font\n", file);
    std::fclose(file);
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    rmdir(folder.c_str());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const struct {
        std::string path;
        std::string says;
    } cases[] = {
        {junk, "cannot open the font " + junk},
        {fifo, "the font " + fifo + " is not a regular file"},
        {folder, "the font " + folder + " is not a regular file"},
        {"/dev/null", "the font /dev/null is not a regular file"},
    };
    for (const auto &c : cases) {
        setenv("ZEPHYRQUILL_BOX_FONT", c.path.c_str(), 1);
        std::string problem;
        EXPECT_EQ(box_font(&problem), nullptr) << c.path;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    unsetenv("ZEPHYRQUILL_BOX_FONT");
    std::string problem;
    EXPECT_NE(box_font(&problem), nullptr) << problem;
    close_box_font();
    std::remove(junk.c_str());
    std::remove(fifo.c_str());
    rmdir(folder.c_str());
}

TEST(BoxLines, SplitAtEachLineEnd) {
    const struct {
        const char *text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\n\ntwo\n", {"one", "", "two", ""}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(box_lines(c.text), c.lines) << c.text;
    }
}

class BoxWithFont : public testing::Test {
  protected:
    void SetUp() override {
        std::string problem;
        font = box_font(&problem);
        ASSERT_NE(font, nullptr) << problem;
    }
    void TearDown() override {
        close_box_font();
    }
    TTF_Font *font = nullptr;
};

TEST_F(BoxWithFont, NamesTheFirstCharacterItCannotDraw) {
    const struct {
        const char *text;
        const char *missing;
    } cases[] = {
        {"x (-2.5 to 2.8); y (nan to -inf)\ncenter: (0.1,0.0)", ""},
        {"caf\xc3\xa9 \xe2\x82\xac", ""},      // é and the euro sign: DejaVu has both
        {"a\xf4\x8f\xbf\xbd", "U+10FFFD"},     // a private-use code point
        {"ab\xff", "byte 0xFF"},               // not UTF-8
        {"\xc0\xaf", "byte 0xC0"},             // an overlong slash
        {"x\xe2\x82", "byte 0xE2"},            // cut short
        {"\xed\xa0\x80", "byte 0xED"},         // a surrogate
        {"fine\nthen \xe4\xb8\x80", "U+4E00"}, // a Chinese character, in the second line
    };
    for (const auto &c : cases) {
        EXPECT_EQ(unrenderable_character(font, c.text), c.missing) << c.text;
    }
}

TEST_F(BoxWithFont, GrowsWithTheTextAndKeepsOkInsideAtTheBottomRight) {
    BoxLayout small;
    BoxLayout tall;
    BoxLayout wide;
    ASSERT_TRUE(layout_box(font, "one", &small));
    ASSERT_TRUE(layout_box(font, "one\n\ntwo", &tall));
    ASSERT_TRUE(layout_box(font, std::string(80, 'w').c_str(), &wide));
    EXPECT_EQ(tall.height - small.height, 2 * small.line_skip);
    EXPECT_EQ(tall.width, small.width);
    EXPECT_GT(wide.width, small.width);
    for (const BoxLayout *layout : {&small, &tall, &wide}) {
        const SDL_Rect &ok = layout->button;
        EXPECT_GT(ok.x, layout->width / 2);
        EXPECT_LT(ok.x + ok.w, layout->width);
        EXPECT_LT(ok.y + ok.h, layout->height);
        EXPECT_TRUE(is_on_button(*layout, ok.x, ok.y + ok.h - 1));
        EXPECT_FALSE(is_on_button(*layout, ok.x - 1, ok.y));
        EXPECT_FALSE(is_on_button(*layout, ok.x, ok.y + ok.h));
    }
}

// Dark pixels in the text's area: whether anything was written there.
static int dark_pixels_above_button(SDL_Surface *picture, const BoxLayout &layout) {
    int dark = 0;
    for (int y = 0; y < layout.button.y - 10; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const PixelColor c = surface_pixel(picture, x, y);
            dark += c.r < 128 && c.g < 128 && c.b < 128;
        }
    }
    return dark;
}

TEST_F(BoxWithFont, DrawsTheTextInItsArea) {
    BoxLayout empty;
    BoxLayout text;
    ASSERT_TRUE(layout_box(font, "", &empty));
    ASSERT_TRUE(layout_box(font, "center: (0.312500,0.066667)", &text));
    SDL_Surface *empty_picture = draw_box(font, empty);
    SDL_Surface *text_picture = draw_box(font, text);
    ASSERT_NE(empty_picture, nullptr);
    ASSERT_NE(text_picture, nullptr);
    EXPECT_EQ(text_picture->w, text.width);
    EXPECT_EQ(text_picture->h, text.height);
    EXPECT_EQ(dark_pixels_above_button(empty_picture, empty), 0);
    EXPECT_GT(dark_pixels_above_button(text_picture, text), 50);
    SDL_FreeSurface(empty_picture);
    SDL_FreeSurface(text_picture);
}
