// A few frame buffers between whoever makes the frames and a thread of its
// own that takes them in order (the video's encoder): the maker fills one
// while the thread works through the ones before, and waits only when every
// buffer is full. Memory is the buffers, whatever the video's length.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameQueue {
  public:
    // Takes one frame; returns 1, or 0 with *problem to stop the queue.
    typedef int (*Take)(void *context, const unsigned char *frame, std::string *problem);

    // `buffers` buffers of `size` bytes; throws std::bad_alloc or
    // std::system_error when they or the thread cannot be had.
    FrameQueue(size_t size, int buffers, Take take, void *context);
    // Stops the thread (the frames not taken yet are dropped).
    ~FrameQueue();

    // The buffer of the next frame: waits for one the thread is done with.
    unsigned char *next_buffer();
    // Passes that buffer to the thread. Returns 0 with *problem once the
    // thread has stopped on a problem.
    int pass(std::string *problem);
    // Waits until every frame passed has been taken; returns 0 with
    // *problem when the thread stopped on a problem.
    int drain(std::string *problem);

  private:
    void work();

    Take take_;
    void *context_;
    std::vector<std::vector<unsigned char>> buffers_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<int> passed_; // in order; the front one is being taken
    std::vector<int> free_;
    int filling_ = -1;
    bool stopping_ = false;
    bool failed_ = false;
    std::string problem_;
    std::thread thread_;
};
