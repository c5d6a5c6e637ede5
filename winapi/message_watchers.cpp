// The watchers of the messages the window procedure receives: a recording,
// a video's frames and the page's session can each watch at the same time,
// in the order they started watching.
#include "winapi/host.h"

#include <vector>

namespace {

struct Watching {
    MessageWatcher watcher;
    void *context;
};

std::vector<Watching> watchers;
// A watcher that stops while a message is being watched (a recording that
// ends on it) only leaves a gap, closed once no delivery is under way.
int deliveries_under_way = 0;

void close_gaps() {
    std::vector<Watching> kept;
    for (const Watching &watching : watchers) {
        if (watching.watcher != NULL) {
            kept.push_back(watching);
        }
    }
    watchers.swap(kept);
}

// Each watcher watching when the call began, unless it has stopped since.
void tell_watchers(const MSG *msg, int handled) {
    const size_t count = watchers.size();
    for (size_t i = 0; i < count; ++i) {
        const Watching watching = watchers[i];
        if (watching.watcher != NULL) {
            watching.watcher(msg, handled, watching.context);
        }
    }
}

} // namespace

void watch_messages(MessageWatcher watcher, void *context) {
    watchers.push_back(Watching{watcher, context});
}

void stop_watching_messages(MessageWatcher watcher, void *context) {
    for (Watching &watching : watchers) {
        if (watching.watcher == watcher && watching.context == context) {
            watching.watcher = NULL;
        }
    }
    if (deliveries_under_way == 0) {
        close_gaps();
    }
}

LRESULT deliver_message(const MSG *msg) {
    ++deliveries_under_way;
    tell_watchers(msg, 0);
    const LRESULT result = window_procedure()(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    tell_watchers(msg, 1);
    if (--deliveries_under_way == 0) {
        close_gaps();
    }
    return result;
}
