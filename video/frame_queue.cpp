#include "video/frame_queue.h"

FrameQueue::FrameQueue(size_t size, int buffers, Take take, void *context)
    : take_(take), context_(context), buffers_(buffers, std::vector<unsigned char>(size)) {
    for (int i = buffers - 1; i >= 0; --i) {
        free_.push_back(i);
    }
    thread_ = std::thread(&FrameQueue::work, this);
}

FrameQueue::~FrameQueue() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void FrameQueue::work() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return stopping_ || (!passed_.empty() && !failed_); });
        if (stopping_) {
            return;
        }
        const int buffer = passed_.front();
        guard.unlock();
        std::string problem;
        const int taken = take_(context_, buffers_[buffer].data(), &problem);
        guard.lock();
        passed_.pop_front();
        free_.push_back(buffer);
        if (!taken) {
            failed_ = true;
            problem_ = problem;
            // Whatever was passed after it is not taken.
            while (!passed_.empty()) {
                free_.push_back(passed_.front());
                passed_.pop_front();
            }
        }
        changed_.notify_all();
    }
}

unsigned char *FrameQueue::next_buffer() {
    std::unique_lock<std::mutex> guard(lock_);
    if (filling_ < 0) {
        changed_.wait(guard, [&] { return !free_.empty(); });
        filling_ = free_.back();
        free_.pop_back();
    }
    return buffers_[filling_].data();
}

int FrameQueue::pass(std::string *problem) {
    std::lock_guard<std::mutex> guard(lock_);
    if (failed_) {
        *problem = problem_;
        return 0;
    }
    if (filling_ >= 0) {
        passed_.push_back(filling_);
        filling_ = -1;
        changed_.notify_all();
    }
    return 1;
}

int FrameQueue::drain(std::string *problem) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return passed_.empty() || failed_; });
    if (failed_) {
        *problem = problem_;
        return 0;
    }
    return 1;
}
