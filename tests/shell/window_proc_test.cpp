// The main window's messages, the frame tick and the entry function.
#include "tests/shell/shell_fixture.h"

#include "render/render.h"

#include <cstdint>

using Calls = std::vector<std::string>;

TEST_F(ShellTest, CreationBuildsTheSurfaceArmsTheTimerAndTicks) {
    // The fixture has already created the window once; the reset makes the log and the pixel count
    // cover this creation alone.
    fake_reset();
    window_proc(fake_window(), WM_CREATE, 0, 0);
    // The first SetTimer belongs to creation, and the last four entries are the first tick, which
    // stops that timer and arms it again when the frame is done.
    const Calls expected = {"GetDC",
                            "CreateCompatibleBitmap 1 320 240",
                            "CreateCompatibleDC 1",
                            "SelectObject 1 1",
                            "ReleaseDC",
                            "SetTimer 1 120 0",
                            "KillTimer 1",
                            "SetPixelV",
                            "InvalidateRect 0 0",
                            "SetTimer 1 120 0"};
    EXPECT_EQ(fake_calls, expected);
    EXPECT_EQ(fake_pixel_count, 320 * 240);
}

TEST_F(ShellTest, EveryTimerMessageRunsOneTickWhateverItsIdentifier) {
    // The shell arms identifier 1; 7 shows that the identifier is not looked at.
    for (WPARAM id : {WPARAM{1}, WPARAM{7}}) {
        EXPECT_EQ(send(WM_TIMER, id), 0);
        EXPECT_EQ(fake_calls, tick_calls()) << "timer " << id;
        // send() clears the log but not the pixel count, which grows from 76800 to 153600 over the
        // two rounds, so whole frames are checked by remainder.
        EXPECT_EQ(fake_pixel_count % (320 * 240), 0);
        EXPECT_EQ(fake_timer_armed, 1);
    }
}

TEST_F(ShellTest, SizeStoresTheOuterSizeThenTicks) {
    // The outer size is 650 - 10 = 640 by 500 - 20 = 480. The message carries 600x400, so storing
    // its numbers instead would fail here.
    fake_window_rect = RECT{10, 20, 650, 500};
    EXPECT_EQ(send(WM_SIZE, 0, MAKELPARAM(600, 400)), 0);
    EXPECT_EQ(window_width, 640);
    EXPECT_EQ(window_height, 480);
    ASSERT_FALSE(fake_calls.empty());
    // The size must be read before the tick, whose own calls follow in the log.
    EXPECT_EQ(fake_calls.front(), "GetWindowRect");
    EXPECT_TRUE(ran_tick());
}

TEST_F(ShellTest, PaintStretchesTheSurfaceOverTheOuterSizeWithoutTicking) {
    window_width = 640;
    window_height = 480;
    EXPECT_EQ(send(WM_PAINT), 0);
    // Mode 8 is MM_ANISOTROPIC, which has to be set before the extents, as Windows ignores them in
    // the default mode. With 320x240 units mapped to 640x480 pixels, a BitBlt of 320x240 covers
    // the whole outer size; cc0020 is SRCCOPY.
    const Calls expected = {"BeginPaint",
                            "SetMapMode 1 8",
                            "SetWindowExtEx 1 320 240",
                            "SetViewportExtEx 1 640 480",
                            "BitBlt 1 0 0 320 240 1 0 0 cc0020",
                            "EndPaint"};
    EXPECT_EQ(fake_calls, expected);
}

TEST_F(ShellTest, DestroyAndQStopTheTimerAndPostQuitWithoutTicking) {
    const Calls expected = {"KillTimer 1", "PostQuitMessage 0"};
    EXPECT_EQ(send(WM_DESTROY), 0);
    EXPECT_EQ(fake_calls, expected);
    EXPECT_EQ(send(WM_KEYDOWN, 'Q'), 0);
    EXPECT_EQ(fake_calls, expected); // the window is not destroyed
}

TEST_F(ShellTest, OtherMessagesGoToTheDefaultProcedureAndReturnItsResult) {
    fake_default_result = 77;
    EXPECT_EQ(send(WM_CLOSE, 3, 4), 77);
    EXPECT_EQ(fake_calls, Calls{"DefWindowProcA 16 3 4"});
    EXPECT_EQ(send(0x0200 /* mouse move */, 0, MAKELPARAM(5, 6)), 77);
    // The position is packed as 6 * 65536 + 5 = 393221.
    EXPECT_EQ(fake_calls, Calls{"DefWindowProcA 512 0 393221"});
}

TEST_F(ShellTest, TheJuliaFrameIsShownWhenSetAndTheMandelbrotFrameStillRendered) {
    show_julia = 1;
    send(WM_TIMER, 1);
    // Three 16-bit channels per pixel, red first; each is cut to a byte before it is compared with
    // the surface.
    const int16_t *julia = julia_rgb.channels;
    int differences = 0;
    for (int p = 0; p < 320 * 240; ++p) {
        const COLORREF expected =
            RGB(static_cast<uint8_t>(julia[3 * p]), static_cast<uint8_t>(julia[3 * p + 1]),
                static_cast<uint8_t>(julia[3 * p + 2]));
        differences += fake_surface[p] != expected;
    }
    EXPECT_EQ(differences, 0);
    // The Mandelbrot counts belong to the view the tick rendered.
    const int center = 120 * 320 + 160;
    // Stored rows count from the top, while mandel_escape takes its row from the bottom: row 120
    // is 240 - 1 - 120 = 119 there.
    EXPECT_EQ(mandel_counts.values[center], mandel_escape(160, 240 - 1 - 120));
}

TEST_F(ShellTest, TransferKeepsTheLowEightBitsOfEachChannelRowByRow) {
    // Static storage starts at zero, which the check of the neighbouring pixel needs, and keeps
    // 460800 bytes off the stack.
    static int16_t channels[320 * 240 * 3];
    const int p = 7 * 320 + 5;
    // 300 = 256 + 44 leaves 44, -1 leaves 255 and 256 leaves 0. Clamping to 0..255 would give 255,
    // 0 and 255 instead.
    channels[3 * p] = 300;
    channels[3 * p + 1] = -1;
    channels[3 * p + 2] = 256;
    transfer_frame(RgbFrame{channels});
    // A COLORREF holds red in its lowest byte, then green, then blue. Pixel p is column 5 of row
    // 7, so swapped rows and columns would show as well.
    EXPECT_EQ(fake_surface[p], static_cast<COLORREF>(44 + 256 * 255 + 65536 * 0));
    EXPECT_EQ(fake_surface[p + 1], 0u);
    EXPECT_EQ(fake_pixel_count, 320 * 240);
}

TEST_F(ShellTest, WinMainRegistersTheClassCreatesShowsAndLoops) {
    fake_calls.clear();
    // WinMain takes a writable string, so a literal cannot be passed directly.
    static char command_line[] = "ignored";
    EXPECT_EQ(WinMain(NULL, NULL, command_line, SW_SHOWNORMAL), 0);
    EXPECT_EQ(fake_registered_class.style, 0u);
    EXPECT_EQ(fake_registered_class.lpfnWndProc, window_proc);
    EXPECT_EQ(fake_registered_class.cbClsExtra, 0);
    EXPECT_EQ(fake_registered_class.cbWndExtra, 0);
    EXPECT_STREQ(fake_registered_class.lpszClassName, "Zephyrquill 2a-3");
    EXPECT_EQ(fake_registered_class.lpszMenuName, nullptr);
    EXPECT_EQ(static_cast<HGDIOBJ>(fake_registered_class.hbrBackground),
              GetStockObject(WHITE_BRUSH));
    // Creation ticks once; the first show's WM_SIZE stores the size and ticks
    // again; then the window is painted and the loop runs.
    Calls expected = {"RegisterClassA", "CreateWindowExA cf0000 1 320 240", "GetDC"};
    // Splits the log: what comes before this entry belongs to registration and creation, what
    // follows to the first show and the loop.
    const auto show = std::find(fake_calls.begin(), fake_calls.end(), "ShowWindow");
    ASSERT_NE(show, fake_calls.end());
    EXPECT_EQ(Calls(fake_calls.begin(), fake_calls.begin() + 3), expected);
    // A tick stops the timer exactly once, so counting this entry counts the ticks.
    EXPECT_EQ(std::count(fake_calls.begin(), show, "KillTimer 1"), 1);
    // Makes sure that show[1] exists before it is read.
    ASSERT_GE(fake_calls.end() - show, 2);
    EXPECT_EQ(show[1], "GetWindowRect");
    EXPECT_EQ(std::count(show, fake_calls.end(), "KillTimer 1"), 1);
    // The SetTimer entry ends the tick run inside ShowWindow, so the timer is armed before the
    // window is updated and the loop asks for its first message.
    const Calls tail = {"SetTimer 1 120 0", "UpdateWindow", "GetMessageA"};
    EXPECT_EQ(Calls(fake_calls.end() - 3, fake_calls.end()), tail);
}

TEST_F(ShellTest, WinMainReturnsZeroWithoutAWindowWhenRegistrationFails) {
    fake_calls.clear();
    // Set after the fixture's SetUp, because fake_reset puts the successful result back.
    fake_register_result = 0;
    static char command_line[] = "";
    EXPECT_EQ(WinMain(NULL, NULL, command_line, SW_SHOWNORMAL), 0);
    // A single entry shows that neither window creation nor the message loop was reached.
    EXPECT_EQ(fake_calls, Calls{"RegisterClassA"});
}
