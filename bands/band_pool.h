// A small pool of worker threads for the bands of large pictures: with the
// thread that renders the latest picture (latest_picture.h), the only
// threads of the program. The frames and the autopilot never run here.
#pragma once

struct BandPool;

// The most threads a pool runs, the calling thread included.
constexpr int band_pool_thread_limit = 256;

// The processors this process may run on (its CPU affinity), at least 1.
int usable_processor_count();

// A pool that runs tasks on `threads` threads (1 .. band_pool_thread_limit):
// the caller of band_pool_run and threads - 1 workers. Null when no thread
// could be started.
BandPool *band_pool_start(int threads);
void band_pool_stop(BandPool *pool);
int band_pool_threads(const BandPool *pool);

// Runs task(context, i) for every i in 0 .. count - 1, each once, on the
// pool's threads, and returns when all have ended. Callers on several
// threads take turns: a run waits for the one in progress.
void band_pool_run(BandPool *pool, int count, void (*task)(void *context, int index),
                   void *context);
