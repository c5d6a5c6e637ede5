// Posting to the loop from other threads: every message arrives once and in
// each thread's order, tasks run on the loop's thread, and a loop waiting
// for input is woken. And the sharp window's way of working, on the real
// layer and the real band pipeline: a picture renders on the pool while the
// window answers a key before its next tick; the next tick's frame cancels
// it, and the finished picture is shown through a loop task.
#include "bands/latest_picture.h"
#include "tests/winapi/stand_in_host.h"
#include "winapi/host.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr UINT_PTR tick_timer = 1;
constexpr UINT posted = 0x0400; // posted: a message of the program's own

std::vector<MSG> seen;
LRESULT CALLBACK keep_messages(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN || message == WM_TIMER || message == posted) {
        MSG msg = {};
        msg.message = message;
        msg.wParam = wparam;
        msg.lParam = lparam;
        seen.push_back(msg);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

class LoopFromThreads : public ::testing::Test {
  protected:
    void SetUp() override {
        static const bool registered = [] {
            WNDCLASSA window_class = {};
            window_class.lpfnWndProc = keep_messages;
            window_class.lpszClassName = "threads";
            return RegisterClassA(&window_class) != 0;
        }();
        ASSERT_TRUE(registered);
        window = CreateWindowExA(0, "threads", "threads", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, 320, 240, NULL, NULL, NULL, NULL);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWDEFAULT);
        UpdateWindow(window);
        seen.clear();
        set_loop_waker(stand_in_wake);
        stand_in_waits_for_wakes = 1;
    }

    void TearDown() override {
        stand_in_waits_for_wakes = 0;
        set_loop_waker(nullptr);
        if (window_exists()) {
            DestroyWindow(window);
        }
        MSG msg;
        while (GetMessageA(&msg, NULL, 0, 0) != 0) {
        }
    }

    // Takes and dispatches the next message.
    UINT next() {
        MSG msg;
        EXPECT_NE(GetMessageA(&msg, NULL, 0, 0), 0);
        DispatchMessageA(&msg);
        return msg.message;
    }

    HWND window = NULL;
};

TEST_F(LoopFromThreads, EveryPostArrivesInOrderAndTasksRunOnTheLoop) {
    constexpr int threads = 4;
    constexpr int each = 500;
    const std::thread::id loop = std::this_thread::get_id();
    struct Tasks {
        std::thread::id loop;
        std::atomic<int> ran{0};
        std::atomic<int> elsewhere{0};
    } tasks{loop};
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < each; ++i) {
                post_message(window, posted, static_cast<WPARAM>(t), i);
                if (i % 100 == 0) {
                    post_loop_task(
                        [](void *context) {
                            Tasks *tasks = static_cast<Tasks *>(context);
                            tasks->ran += 1;
                            tasks->elsewhere += std::this_thread::get_id() != tasks->loop;
                        },
                        &tasks);
                }
            }
        });
    }
    // The loop waits for input whenever the queue runs dry: only the
    // posters' wakes end those waits.
    std::vector<LPARAM> last(threads, -1);
    for (int i = 0; i < threads * each && next() == posted; ++i) {
        const MSG &msg = seen.back();
        EXPECT_EQ(msg.lParam, last[msg.wParam] + 1) << "thread " << msg.wParam;
        last[msg.wParam] = msg.lParam;
    }
    for (std::thread &poster : posters) {
        poster.join();
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(threads * each));
    // The tasks posted after the last message run before the next one.
    post_message(window, posted, 0, each);
    EXPECT_EQ(next(), static_cast<UINT>(posted));
    EXPECT_EQ(tasks.ran.load(), threads * each / 100);
    EXPECT_EQ(tasks.elsewhere.load(), 0);
}

// A renderer whose bands wait until the test lets them end, or until they
// see the render cancelled.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    int bands_started = 0;
    bool open = false;
};

int wait_at_gate(const BandRenderer *renderer, int, int, void *, unsigned char *rgb,
                 const std::atomic<int> *cancelled) {
    Gate *gate = static_cast<Gate *>(const_cast<void *>(renderer->context));
    std::unique_lock<std::mutex> guard(gate->lock);
    gate->bands_started += 1;
    gate->changed.notify_all();
    while (!gate->open && cancelled->load() == 0) {
        gate->changed.wait_for(guard, std::chrono::milliseconds(1));
    }
    rgb[0] = 7;
    return cancelled->load() == 0;
}

struct Shown {
    LatestPicture *latest = nullptr;
    std::vector<std::string> keys;
};

void show_finished(void *context) {
    Shown *shown = static_cast<Shown *>(context);
    FinishedPicture picture;
    while (latest_picture_take(shown->latest, &picture)) {
        shown->keys.push_back(picture.key.bytes);
    }
    post_message(main_window(), posted, 0, 0);
}

TEST_F(LoopFromThreads, TheWindowAnswersAKeyWithinOneTickWhileAPictureRenders) {
    BandPool *pool = band_pool_start(2);
    ASSERT_NE(pool, nullptr);
    Shown shown;
    shown.latest = latest_picture_start(
        pool, [](void *context) { post_loop_task(show_finished, context); }, &shown);
    ASSERT_NE(shown.latest, nullptr);
    auto first = std::make_shared<Gate>();
    auto second = std::make_shared<Gate>();
    second->open = true;

    ASSERT_EQ(SetTimer(window, tick_timer, 120, NULL), tick_timer);
    // The tick asks for its frame's picture, which starts rendering.
    ASSERT_EQ(next(), static_cast<UINT>(WM_TIMER));
    latest_picture_ask(shown.latest,
                       BandRenderer{640, 480, 0, wait_at_gate, first.get(), PictureKey{"first"}},
                       first);
    {
        std::unique_lock<std::mutex> guard(first->lock);
        first->changed.wait(guard, [&] { return first->bands_started > 0; });
    }
    // A key pressed now is the next message, ahead of the next tick.
    std::thread([&] { post_message(window, WM_KEYDOWN, 'T', 0); }).join();
    EXPECT_EQ(next(), static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(latest_picture_busy(shown.latest), 1);
    EXPECT_TRUE(shown.keys.empty());
    // The next tick's frame replaces the picture in progress.
    ASSERT_EQ(next(), static_cast<UINT>(WM_TIMER));
    latest_picture_ask(shown.latest,
                       BandRenderer{640, 480, 0, wait_at_gate, second.get(), PictureKey{"second"}},
                       second);
    KillTimer(window, tick_timer);
    // Only the finished picture is shown, from a task that wakes the loop
    // (and posts a message, so that the wait ends).
    EXPECT_EQ(next(), static_cast<UINT>(posted));
    EXPECT_EQ(shown.keys, std::vector<std::string>{"second"});
    EXPECT_EQ(latest_picture_cancelled(shown.latest), 1);
    // The same frame again renders nothing.
    latest_picture_ask(shown.latest,
                       BandRenderer{640, 480, 0, wait_at_gate, second.get(), PictureKey{"second"}},
                       second);
    EXPECT_EQ(latest_picture_busy(shown.latest), 0);
    latest_picture_stop(shown.latest);
    band_pool_stop(pool);
}

} // namespace
