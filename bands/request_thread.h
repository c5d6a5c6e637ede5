// The scaffolding of a thread that waits for requests and renders them:
// starting it, stopping it (the render in progress cancelled first) and the
// wait for the next request. Its owner keeps the request itself, under the
// same lock.
#pragma once

#include "render/band_renderer.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

struct BandPool;

struct RequestThread {
    std::thread thread;
    std::mutex lock;
    std::condition_variable asked;
    bool stopping = false;
    bool has_request = false;
    RenderControl *control = nullptr; // of the render in progress
};

// Runs body(owner) on the thread; false when no thread could be made.
bool request_thread_start(RequestThread *requests, void (*body)(void *owner), void *owner);

// Cancels the render in progress, lets the thread end and waits for it.
void request_thread_stop(RequestThread *requests);

// With the lock held by guard: waits for a request or the stop; false when
// the thread is to end.
bool request_thread_wait(RequestThread *requests, std::unique_lock<std::mutex> &guard);

// With the lock held: cancels the render in progress, if there is one.
void request_thread_cancel(RequestThread *requests);

// A new Owner (with its members pool, finished, context and requests) whose
// thread runs body(owner); null when memory or a thread is short.
template <class Owner>
Owner *request_thread_new(BandPool *pool, void (*finished)(void *context), void *context,
                          void (*body)(void *owner)) {
    Owner *owner = new (std::nothrow) Owner();
    if (owner == nullptr) {
        return nullptr;
    }
    owner->pool = pool;
    owner->finished = finished;
    owner->context = context;
    if (!request_thread_start(&owner->requests, body, owner)) {
        delete owner;
        return nullptr;
    }
    return owner;
}
