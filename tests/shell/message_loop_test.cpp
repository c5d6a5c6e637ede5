// The common part of our Win32 layer over a stand-in backend whose clock
// jumps to the next timer deadline when the program would wait.
#include "winapi_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Drives the message loop with simulated time and checks which message comes next. The backend
// functions are minimal, except that waiting moves clock_ms to the next deadline or, with no
// deadline, posts quit code 99 so that a test cannot hang. recording_proc notes what the window
// receives, while next_messages notes what the queue hands out. The tests share one window, queue
// and clock, so each clears up what it started, and their order matters.
static uint64_t clock_ms = 0;
static int would_block = 0;
static std::vector<UINT> received;
static int paint_targets_given = 0;

void backend_create_window(const char *, int, int, int, int) {}

void backend_show_window() {}

void backend_destroy_window() {}

RECT backend_window_rect() {
    return RECT{0, 0, 320, 240};
}

void backend_client_size(int *width, int *height) {
    *width = 320;
    *height = 240;
}

uint64_t backend_now_ms() {
    return clock_ms;
}

// Nothing comes from outside: time passes to the deadline, or the loop would
// wait for ever, which ends the run with code 99.
void backend_wait_input(int has_deadline, uint64_t deadline_ms) {
    if (has_deadline) {
        clock_ms = deadline_ms;
    } else {
        would_block = 1;
        // The quit message gives GetMessageA something to return; without it the loop would wait
        // again without end.
        PostQuitMessage(99);
    }
}

PaintTarget backend_begin_paint() {
    ++paint_targets_given;
    return PaintTarget{};
}

void backend_end_paint() {}

// WM_PAINT is answered with BeginPaint and EndPaint, because a window that stays invalid would be
// asked to paint again. Exit code 7 marks a quit that came through WM_DESTROY.
static LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    received.push_back(message);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(7);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// One window for the whole program, as in the real one.
static HWND the_window() {
    // Created on the first call, so the creation messages reach recording_proc just once in the
    // whole run.
    static HWND window = [] {
        WNDCLASSA window_class = {};
        window_class.lpfnWndProc = recording_proc;
        window_class.lpszClassName = "test";
        RegisterClassA(&window_class);
        return CreateWindowExA(0, "test", "test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               320, 240, NULL, NULL, NULL, NULL);
    }();
    return window;
}

// Retrieves and dispatches n messages; returns their numbers.
static std::vector<UINT> next_messages(int n) {
    std::vector<UINT> messages;
    for (int i = 0; i < n; ++i) {
        MSG msg;
        EXPECT_NE(GetMessageA(&msg, NULL, 0, 0), 0);
        messages.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    return messages;
}

TEST(MessageLoop, CreationSendsCreateAndSizeBeforeItReturns) {
    // This test has to be the first to call the_window(); later the window exists already and
    // received would stay empty.
    received.clear();
    ASSERT_NE(the_window(), nullptr);
    EXPECT_EQ(received, (std::vector<UINT>{WM_CREATE, WM_SIZE}));
    RECT rect;
    EXPECT_TRUE(GetWindowRect(the_window(), &rect));
    EXPECT_EQ(rect.right - rect.left, 320);
}

TEST(MessageLoop, PaintWaitsForTheQueueAndTimersWaitForPaint) {
    HWND window = the_window();
    SetTimer(window, 1, 120, NULL);
    InvalidateRect(window, NULL, FALSE);
    InvalidateRect(window, NULL, FALSE); // invalid twice, painted once
    post_message(window, WM_KEYDOWN, 'A', 0);
    post_message(window, WM_KEYDOWN, 'B', 0);
    const uint64_t start = clock_ms;
    // The timer was set first but comes last: the clock stands still while there are keys or a
    // paint to deliver, and moves by 120 only when the loop waits.
    EXPECT_EQ(next_messages(4), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(clock_ms, start + 120);
    // The timer goes on by itself, with its next deadline 120 ms after the last.
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_TIMER}));
    EXPECT_EQ(clock_ms, start + 240);
    KillTimer(window, 1);
}

TEST(MessageLoop, AStoppedTimerSendsNothingAndTakesBackItsQueuedMessage) {
    HWND window = the_window();
    SetTimer(window, 1, 120, NULL);
    EXPECT_TRUE(timer_is_armed(1));
    // Stands for a tick that was already queued when the timer is stopped.
    post_message(window, WM_TIMER, 1, 0);
    KillTimer(window, 1);
    EXPECT_FALSE(timer_is_armed(1));
    would_block = 0;
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, NULL, 0, 0), 0); // nothing left: the loop would wait
    EXPECT_EQ(would_block, 1);
    // 99 shows that the end came from the wait, not from a quit some test posted.
    EXPECT_EQ(msg.wParam, 99u);
}

TEST(MessageLoop, QuitComesAfterQueuedMessagesAndBeforePaint) {
    HWND window = the_window();
    InvalidateRect(window, NULL, FALSE);
    post_message(window, WM_KEYDOWN, 'A', 0);
    PostQuitMessage(3);
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_KEYDOWN}));
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, NULL, 0, 0), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    // The quit message is used up by one retrieval and leaves the paint pending; fetching it here
    // also leaves the window valid for the next test.
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_PAINT}));
}

// Last: the window is gone afterwards.
TEST(MessageLoop, CloseGoesThroughTheDefaultProcedureToDestroy) {
    HWND window = the_window();
    SetTimer(window, 1, 120, NULL);
    post_message(window, WM_CLOSE, 0, 0);
    // Posting only queues the message, so clearing now drops earlier messages and not the
    // WM_CLOSE.
    received.clear();
    MSG msg;
    ASSERT_NE(GetMessageA(&msg, NULL, 0, 0), 0);
    DispatchMessageA(&msg);
    // Both arrive within the one dispatch: the default procedure destroys the window, which sends
    // WM_DESTROY directly.
    EXPECT_EQ(received, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(window_exists());
    // recording_proc does not stop the timer, so it must have gone with the window.
    EXPECT_FALSE(timer_is_armed(1));
    EXPECT_EQ(GetMessageA(&msg, NULL, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 7u);
}
