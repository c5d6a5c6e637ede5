// The common part of our Win32 layer over a stand-in host whose clock
// jumps to the next timer deadline when the program would wait.
#include "tests/winapi/stand_in_host.h"
#include "winapi/host.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include <string>
#include <vector>

static uint64_t clock_ms = 0;
static int would_block = 0;
static int paint_targets_given = 0;

// What the window procedure saw: each message, and for WM_SIZE the client
// size it carried and the outer size GetWindowRect gave at that moment.
struct Received {
    UINT message;
    int client_width;
    int client_height;
    int outer_width;
    int outer_height;
    bool operator==(const Received &other) const {
        return message == other.message && client_width == other.client_width &&
               client_height == other.client_height && outer_width == other.outer_width &&
               outer_height == other.outer_height;
    }
};
static std::vector<Received> received;

// The window as the stand-in host has it; the decorations appear when it
// is shown (8 pixels wide and 27 high in all, as on Windows), the outer size
// staying what creation asked for.
static int outer_width = 0;
static int outer_height = 0;
static int frame_x = 0;
static int frame_y = 0;

void host_create_window(const char *, int, int, int width, int height) {
    outer_width = width;
    outer_height = height;
    frame_x = frame_y = 0;
}

void host_show_window() {
    frame_x = 8;
    frame_y = 27;
}

void host_destroy_window() {}

RECT host_window_rect() {
    return RECT{0, 0, outer_width, outer_height};
}

void host_client_size(int *width, int *height) {
    *width = outer_width - frame_x;
    *height = outer_height - frame_y;
}

uint64_t host_now_ms() {
    return clock_ms;
}

std::atomic<int> stand_in_waits_for_wakes{0};
static std::mutex wake_lock;
static std::condition_variable woken;
static int wakes = 0;

void stand_in_wake() {
    {
        std::lock_guard<std::mutex> guard(wake_lock);
        wakes += 1;
    }
    woken.notify_all();
}

// Nothing comes from outside: time passes to the deadline, or the loop would
// wait for ever, which ends the run with code 99. Told to, it waits for a
// waker's call instead, as a host waits for input.
void host_wait_input(int has_deadline, uint64_t deadline_ms) {
    if (has_deadline) {
        clock_ms = deadline_ms;
    } else if (stand_in_waits_for_wakes.load() != 0) {
        std::unique_lock<std::mutex> guard(wake_lock);
        woken.wait(guard, [] { return wakes > 0; });
        wakes = 0;
    } else {
        would_block = 1;
        PostQuitMessage(99);
    }
}

PaintTarget host_begin_paint() {
    ++paint_targets_given;
    return PaintTarget{};
}

void host_end_paint() {}

static LRESULT CALLBACK recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    Received r = {message, 0, 0, 0, 0};
    if (message == WM_SIZE) {
        RECT rect;
        GetWindowRect(window, &rect);
        r = {message, static_cast<int>(lparam & 0xffff), static_cast<int>(lparam >> 16 & 0xffff),
             static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
    }
    received.push_back(r);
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

static Received just(UINT message) {
    return Received{message, 0, 0, 0, 0};
}

static std::vector<Received> just(std::initializer_list<UINT> messages) {
    std::vector<Received> list;
    for (UINT message : messages) {
        list.push_back(just(message));
    }
    return list;
}

static HWND create_window() {
    return CreateWindowExA(0, "test", "test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           320, 240, NULL, NULL, NULL, NULL);
}

// A fresh window, created, shown and painted, for every test; afterwards it is
// destroyed and the queue emptied, so the next test starts from nothing.
class MessageLoop : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WNDCLASSA window_class = {};
        window_class.lpfnWndProc = recording_proc;
        window_class.lpszClassName = "test";
        RegisterClassA(&window_class);
    }

    void SetUp() override {
        window = create_window();
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWDEFAULT);
        UpdateWindow(window);
        received.clear();
    }

    void TearDown() override {
        if (window_exists()) {
            DestroyWindow(window);
        }
        MSG msg;
        while (GetMessageA(&msg, NULL, 0, 0) != 0) {
        }
        received.clear();
    }

    HWND window = NULL;
};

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

// As on Windows: no WM_SIZE inside creation; the first show of the hidden
// window sends it, with GetWindowRect already at the outer size and the
// client size as its parameter; later shows send nothing; UpdateWindow
// paints the newly shown window at once, past the queue.
TEST_F(MessageLoop, TheFirstShowSendsTheFirstSizeAndUpdateWindowPaintsAtOnce) {
    DestroyWindow(window);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) != 0) {
    }
    received.clear();
    window = create_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(received, just({WM_CREATE}));
    RECT rect;
    EXPECT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.right - rect.left, 320);

    received.clear();
    EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT)); // it was hidden
    EXPECT_EQ(received, (std::vector<Received>{{WM_SIZE, 312, 213, 320, 240}}));
    received.clear();
    EXPECT_TRUE(ShowWindow(window, SW_SHOWDEFAULT));
    EXPECT_TRUE(received.empty());

    // Shown, the whole client area is invalid.
    post_message(window, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(UpdateWindow(window));
    EXPECT_EQ(received, just({WM_PAINT}));
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_KEYDOWN}));
    received.clear();
    EXPECT_TRUE(UpdateWindow(window)); // nothing invalid: no paint
    EXPECT_TRUE(received.empty());
}

// A size change reaches the window procedure before the call returns, ahead
// of the messages already queued.
TEST_F(MessageLoop, ASizeChangeIsSentAtOnceAheadOfTheQueue) {
    post_message(window, WM_KEYDOWN, 'A', 0);
    outer_width = 640;
    outer_height = 480;
    send_size_message();
    EXPECT_EQ(received, (std::vector<Received>{{WM_SIZE, 632, 453, 640, 480}}));
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_KEYDOWN}));
    outer_width = 320;
    outer_height = 240;
}

TEST_F(MessageLoop, PaintWaitsForTheQueueAndTimersWaitForPaint) {
    SetTimer(window, 1, 120, NULL);
    InvalidateRect(window, NULL, FALSE);
    InvalidateRect(window, NULL, FALSE); // invalid twice, painted once
    post_message(window, WM_KEYDOWN, 'A', 0);
    post_message(window, WM_KEYDOWN, 'B', 0);
    const uint64_t start = clock_ms;
    EXPECT_EQ(next_messages(4), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(clock_ms, start + 120);
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_TIMER}));
    EXPECT_EQ(clock_ms, start + 240);
    KillTimer(window, 1);
}

TEST_F(MessageLoop, AStoppedTimerSendsNothingAndTakesBackItsQueuedMessage) {
    SetTimer(window, 1, 120, NULL);
    EXPECT_TRUE(timer_is_armed(1));
    post_message(window, WM_TIMER, 1, 0);
    KillTimer(window, 1);
    EXPECT_FALSE(timer_is_armed(1));
    would_block = 0;
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, NULL, 0, 0), 0); // nothing left: the loop would wait
    EXPECT_EQ(would_block, 1);
    EXPECT_EQ(msg.wParam, 99u);
}

TEST_F(MessageLoop, QuitComesAfterQueuedMessagesAndBeforePaint) {
    InvalidateRect(window, NULL, FALSE);
    post_message(window, WM_KEYDOWN, 'A', 0);
    PostQuitMessage(3);
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_KEYDOWN}));
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, NULL, 0, 0), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(MessageLoop, CloseGoesThroughTheDefaultProcedureToDestroy) {
    SetTimer(window, 1, 120, NULL);
    post_message(window, WM_CLOSE, 0, 0);
    MSG msg;
    ASSERT_NE(GetMessageA(&msg, NULL, 0, 0), 0);
    DispatchMessageA(&msg);
    EXPECT_EQ(received, just({WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(window_exists());
    EXPECT_FALSE(timer_is_armed(1));
    EXPECT_EQ(GetMessageA(&msg, NULL, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 7u);
}

// Alt+F4 closes the window within the one dispatch: the default procedure
// sends the close command, whose default handling sends WM_CLOSE. Other
// system keys do nothing.
TEST_F(MessageLoop, AltF4SendsTheCloseCommandAndCloseAtOnce) {
    post_message(window, WM_SYSKEYDOWN, VK_F4 + 1, 0);
    post_message(window, WM_SYSKEYDOWN, VK_F4, 0);
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_SYSKEYDOWN}));
    EXPECT_EQ(received, just({WM_SYSKEYDOWN}));
    EXPECT_TRUE(window_exists());
    received.clear();
    EXPECT_EQ(next_messages(1), (std::vector<UINT>{WM_SYSKEYDOWN}));
    EXPECT_EQ(received, just({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(window_exists());
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, NULL, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 7u);
}

// Each watcher sees each dispatched message and each sent size message, just
// before and just after the procedure, and nothing the procedure gets on from
// the default procedure; with the window gone or the quit message posted by
// then, it can tell the session ended with that message.
struct Watched {
    std::vector<std::string> seen;
    UINT stop_after; // a message after which the watcher stops itself, or 0
};

static void watch(const MSG *msg, int handled, void *context) {
    Watched *watched = static_cast<Watched *>(context);
    watched->seen.push_back(std::to_string(msg->message) + (handled ? " after " : " before ") +
                            std::to_string(received.size()) +
                            (handled && (!window_exists() || quit_is_posted()) ? " ended" : ""));
    if (handled && msg->message == watched->stop_after) {
        stop_watching_messages(watch, context);
    }
}

// A key, a size sent from outside the loop, and the close that ends it all.
static void key_size_and_close(HWND window) {
    post_message(window, WM_KEYDOWN, 'A', 0);
    next_messages(1);
    outer_width = 400;
    send_size_message();
    post_message(window, WM_CLOSE, 0, 0);
    next_messages(1);
}

static const std::string key = std::to_string(WM_KEYDOWN);
static const std::string size = std::to_string(WM_SIZE);
static const std::string close_ = std::to_string(WM_CLOSE);
static const std::vector<std::string> key_seen = {key + " before 0", key + " after 1"};
static const std::vector<std::string> all_seen = {key + " before 0",    key + " after 1",
                                                  size + " before 1",   size + " after 2",
                                                  close_ + " before 2", close_ + " after 4 ended"};

// Two watchers (a recording and a video's frames, say) both see every
// message, in order.
TEST_F(MessageLoop, WatchersSeeDeliveredMessagesAroundTheProcedure) {
    Watched first = {{}, 0};
    Watched second = {{}, 0};
    watch_messages(watch, &first);
    watch_messages(watch, &second);
    key_size_and_close(window);
    stop_watching_messages(watch, &first);
    stop_watching_messages(watch, &second);
    EXPECT_EQ(first.seen, all_seen);
    EXPECT_EQ(second.seen, all_seen);
    EXPECT_EQ(received.back().message, static_cast<UINT>(WM_DESTROY));
}

// A watcher that stops while it watches (a recording whose write failed)
// is told nothing more, and the others watch on undisturbed, whichever
// started first.
TEST_F(MessageLoop, AWatcherThatStopsLeavesTheOthersWatching) {
    for (int stopping_first = 0; stopping_first < 2; ++stopping_first) {
        if (stopping_first) {
            TearDown();
            SetUp();
        }
        Watched stopping = {{}, WM_KEYDOWN};
        Watched staying = {{}, 0};
        watch_messages(watch, stopping_first ? &stopping : &staying);
        watch_messages(watch, stopping_first ? &staying : &stopping);
        key_size_and_close(window);
        stop_watching_messages(watch, &staying);
        EXPECT_EQ(stopping.seen, key_seen) << stopping_first;
        EXPECT_EQ(staying.seen, all_seen) << stopping_first;
    }
}
