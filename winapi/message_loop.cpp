// The message queue with Windows' order of retrieval: posted and input
// messages first, then the quit message, then WM_PAINT while the window is
// invalid, then WM_TIMER for a timer that is armed and due. Other threads
// may post: the queue and the loop's tasks are kept under a lock.
#include "winapi/host.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// A slot of the timers table. due_ms is a time on the host_now_ms clock; with armed 0 the slot is
// free and its other fields are stale.
struct Timer {
    UINT_PTR id;
    UINT interval_ms;
    uint64_t due_ms;
    int armed;
};

constexpr int timer_capacity = 8;

static std::mutex queue_lock;
static std::deque<MSG> queue;
static std::vector<std::pair<void (*)(void *), void *>> loop_tasks;
// The thread that last took a message, and what wakes its wait.
static std::atomic<std::thread::id> loop_thread;
static std::atomic<void (*)()> loop_waker{nullptr};
static int quit_posted = 0;
static int quit_code = 0;
static int invalid = 0;
static Timer timers[timer_capacity];

static void wake_loop() {
    void (*wake)() = loop_waker.load();
    if (wake != nullptr) {
        wake();
    }
}

void post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wparam;
    msg.lParam = lparam;
    msg.time = static_cast<DWORD>(host_now_ms());
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        queue.push_back(msg);
    }
    if (loop_thread.load() != std::this_thread::get_id()) {
        wake_loop();
    }
}

void post_loop_task(void (*task)(void *context), void *context) {
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        loop_tasks.emplace_back(task, context);
    }
    wake_loop();
}

void set_loop_waker(void (*wake)()) {
    loop_waker.store(wake);
}

// Runs the tasks posted so far, in order, with the lock free: a task may
// post again.
static void run_loop_tasks() {
    std::vector<std::pair<void (*)(void *), void *>> tasks;
    {
        std::lock_guard<std::mutex> guard(queue_lock);
        tasks.swap(loop_tasks);
    }
    for (const auto &task : tasks) {
        task.first(task.second);
    }
}

// Takes the first queued message, if there is one.
static bool take_queued(MSG *msg) {
    std::lock_guard<std::mutex> guard(queue_lock);
    if (queue.empty()) {
        return false;
    }
    *msg = queue.front();
    queue.pop_front();
    return true;
}

void post_key_press(const KeyPress &press) {
    post_message(main_window(), key_press_message(press), static_cast<WPARAM>(press.code),
                 key_press_lparam(press));
}

// Sets a flag instead of queueing, so messages posted even after this call are still retrieved
// before the quit. A second call before retrieval replaces the exit code.
void WINAPI PostQuitMessage(int exit_code) {
    quit_posted = 1;
    quit_code = exit_code;
}

int quit_is_posted() {
    return quit_posted;
}

int paint_is_pending() {
    return invalid && window_exists();
}

// The rectangle and the erase flag are ignored: the whole client area becomes invalid.
BOOL WINAPI InvalidateRect(HWND window, const RECT *, BOOL) {
    if (window != main_window() || !window_exists()) {
        return FALSE;
    }
    invalid = 1;
    return TRUE;
}

// BeginPaint validates the window.
void validate_window() {
    invalid = 0;
}

static Timer *find_timer(UINT_PTR id) {
    for (Timer &timer : timers) {
        if (timer.armed && timer.id == id) {
            return &timer;
        }
    }
    return NULL;
}

int timer_is_armed(UINT_PTR id) {
    return find_timer(id) != NULL;
}

// Setting an armed timer again restarts its interval.
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC) {
    if (window != main_window() || !window_exists()) {
        return 0;
    }
    // An armed timer keeps its slot, so an id never holds two; a new id takes the first free one,
    // and 0 is returned when all eight are armed.
    Timer *timer = find_timer(id);
    for (int i = 0; timer == NULL && i < timer_capacity; ++i) {
        if (!timers[i].armed) {
            timer = &timers[i];
        }
    }
    if (timer == NULL) {
        return 0;
    }
    timer->id = id;
    timer->interval_ms = elapse_ms;
    timer->due_ms = host_now_ms() + elapse_ms;
    timer->armed = 1;
    return id;
}

// A stopped timer's message that is still queued is taken back.
BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
    Timer *timer = find_timer(id);
    if (window != main_window() || timer == NULL) {
        return FALSE;
    }
    timer->armed = 0;
    std::lock_guard<std::mutex> guard(queue_lock);
    for (auto msg = queue.begin(); msg != queue.end();) {
        if (msg->message == WM_TIMER && msg->wParam == id) {
            msg = queue.erase(msg);
        } else {
            ++msg;
        }
    }
    return TRUE;
}

// Leaves the queue alone, unlike KillTimer; DispatchMessageA drops leftovers once the window is
// gone.
void stop_all_timers() {
    for (Timer &timer : timers) {
        timer.armed = 0;
    }
}

static Timer *earliest_timer() {
    Timer *earliest = NULL;
    for (Timer &timer : timers) {
        // The strict comparison lets the lower slot win when two timers are due at the same time.
        if (timer.armed && (earliest == NULL || timer.due_ms < earliest->due_ms)) {
            earliest = &timer;
        }
    }
    return earliest;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND, UINT, UINT) {
    loop_thread.store(std::this_thread::get_id());
    for (;;) {
        run_loop_tasks();
        if (take_queued(msg)) {
            return TRUE;
        }
        if (quit_posted) {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(quit_code);
            quit_posted = 0;
            return FALSE;
        }
        if (paint_is_pending()) {
            *msg = MSG{};
            msg->hwnd = main_window();
            msg->message = WM_PAINT;
            return TRUE;
        }
        Timer *timer = earliest_timer();
        if (timer != NULL && host_now_ms() >= timer->due_ms) {
            // One message however late it is; the next one an interval later.
            timer->due_ms = host_now_ms() + timer->interval_ms;
            *msg = MSG{};
            msg->hwnd = main_window();
            msg->message = WM_TIMER;
            msg->wParam = timer->id;
            return TRUE;
        }
        host_wait_input(timer != NULL, timer != NULL ? timer->due_ms : 0);
    }
}

// No character messages are made; keys reach the procedure only as virtual-key codes.
BOOL WINAPI TranslateMessage(const MSG *) {
    return FALSE;
}

// Messages for a window that no longer exists are dropped.
LRESULT WINAPI DispatchMessageA(const MSG *msg) {
    if (msg->hwnd != main_window() || !window_exists()) {
        return 0;
    }
    return deliver_message(msg);
}
