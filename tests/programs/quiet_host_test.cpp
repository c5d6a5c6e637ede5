// The quiet host runs the real window procedure in-process and never makes a
// message loop wait for ever.
#include "hosts/quiet/quiet_host.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

TEST(QuietHost, CreatesTheProgramsWindowAndEndsALoopWithNothingToDeliver) {
    const HWND window = quiet_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window_width, fixed_frame_width); // the first WM_SIZE has come
    // The tick timer is armed, but the quiet clock never reaches it: after the
    // pending paint there is nothing to deliver, and the loop ends.
    MSG msg;
    int delivered = 0;
    while (GetMessageA(&msg, NULL, 0, 0) != 0 && delivered < 100) {
        DispatchMessageA(&msg);
        ++delivered;
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(delivered, 1); // WM_PAINT
}
