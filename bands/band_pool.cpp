// The pool: workers wait for a run, take task numbers from a shared counter
// until none is left, and the last one to finish wakes the caller, which
// takes tasks too.
#include "bands/band_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <sched.h>
#include <thread>
#include <vector>

struct BandPool {
    std::vector<std::thread> workers;
    std::mutex run_lock; // one run at a time, whoever calls
    std::mutex lock;
    std::condition_variable run_started;
    std::condition_variable run_ended;
    long long run_number = 0; // counts runs, so a worker sees each one once
    bool stopping = false;
    void (*task)(void *context, int index) = nullptr;
    void *context = nullptr;
    int count = 0;
    std::atomic<int> next{0};
    int busy_workers = 0; // workers still inside the current run
};

int usable_processor_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    const int count = CPU_COUNT(&set);
    return count < 1 ? 1 : count > band_pool_thread_limit ? band_pool_thread_limit : count;
}

static void take_tasks(BandPool *pool) {
    for (;;) {
        const int index = pool->next.fetch_add(1);
        if (index >= pool->count) {
            return;
        }
        pool->task(pool->context, index);
    }
}

static void work(BandPool *pool) {
    long long seen = 0;
    std::unique_lock<std::mutex> guard(pool->lock);
    for (;;) {
        pool->run_started.wait(guard, [&] { return pool->stopping || pool->run_number != seen; });
        if (pool->stopping) {
            return;
        }
        seen = pool->run_number;
        guard.unlock();
        take_tasks(pool);
        guard.lock();
        pool->busy_workers -= 1;
        if (pool->busy_workers == 0) {
            pool->run_ended.notify_all();
        }
    }
}

BandPool *band_pool_start(int threads) {
    if (threads < 1 || threads > band_pool_thread_limit) {
        return nullptr;
    }
    BandPool *pool = new (std::nothrow) BandPool();
    if (pool == nullptr) {
        return nullptr;
    }
    try {
        for (int i = 1; i < threads; ++i) {
            pool->workers.emplace_back(work, pool);
        }
    } catch (...) {
        band_pool_stop(pool);
        return nullptr;
    }
    return pool;
}

void band_pool_stop(BandPool *pool) {
    {
        std::lock_guard<std::mutex> guard(pool->lock);
        pool->stopping = true;
    }
    pool->run_started.notify_all();
    for (std::thread &worker : pool->workers) {
        worker.join();
    }
    delete pool;
}

int band_pool_threads(const BandPool *pool) {
    return 1 + static_cast<int>(pool->workers.size());
}

void band_pool_run(BandPool *pool, int count, void (*task)(void *context, int index),
                   void *context) {
    if (count <= 0) {
        return;
    }
    std::lock_guard<std::mutex> one_run(pool->run_lock);
    {
        std::lock_guard<std::mutex> guard(pool->lock);
        pool->task = task;
        pool->context = context;
        pool->count = count;
        pool->next.store(0);
        pool->busy_workers = static_cast<int>(pool->workers.size());
        pool->run_number += 1;
    }
    pool->run_started.notify_all();
    take_tasks(pool);
    std::unique_lock<std::mutex> guard(pool->lock);
    pool->run_ended.wait(guard, [&] { return pool->busy_workers == 0; });
}
