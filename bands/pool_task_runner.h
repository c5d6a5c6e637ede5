// The pool as the picture writers' TaskRunner (PNG pieces deflated on its
// threads); a single thread's runner when there is no pool.
#pragma once

#include "bands/band_pool.h"
#include "picture/picture_writer.h"

inline void band_pool_run_tasks(void *pool, int count, void (*task)(void *, int), void *context) {
    band_pool_run(static_cast<BandPool *>(pool), count, task, context);
}

inline TaskRunner pool_task_runner(BandPool *pool) {
    return {band_pool_run_tasks, pool, pool != nullptr ? band_pool_threads(pool) : 1};
}
