// Starting, stopping and waking a request thread.
#include "bands/request_thread.h"

bool request_thread_start(RequestThread *requests, void (*body)(void *owner), void *owner) {
    try {
        requests->thread = std::thread(body, owner);
    } catch (...) {
        return false;
    }
    return true;
}

void request_thread_stop(RequestThread *requests) {
    {
        std::lock_guard<std::mutex> guard(requests->lock);
        requests->stopping = true;
        request_thread_cancel(requests);
    }
    requests->asked.notify_all();
    requests->thread.join();
}

bool request_thread_wait(RequestThread *requests, std::unique_lock<std::mutex> &guard) {
    requests->asked.wait(guard, [&] { return requests->stopping || requests->has_request; });
    return !requests->stopping;
}

void request_thread_cancel(RequestThread *requests) {
    if (requests->control != nullptr) {
        requests->control->cancel();
    }
}
