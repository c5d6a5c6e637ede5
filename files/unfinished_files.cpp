// The list of unfinished files and the thread that removes them when a
// signal ends the program. The signals are taken by sigwait on a thread of
// their own rather than by a handler, so the removal runs as ordinary code
// and can wait for the lock like any other.
#include "files/unfinished_files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::mutex list_lock;
std::vector<std::string> unfinished;

const int ending_signals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
int pipe_signal_taken = 0;

void take_off_list(const std::string &temporary) {
    for (size_t i = 0; i < unfinished.size(); ++i) {
        if (unfinished[i] == temporary) {
            unfinished.erase(unfinished.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

[[noreturn]] void remove_files_and_end(int number) {
    // The lock is never given back: whoever wants it next waits until the
    // process is gone, so no file is begun or named after this.
    list_lock.lock();
    for (const std::string &temporary : unfinished) {
        unlink(temporary.c_str());
    }
    std::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    _exit(128 + number); // not reached: the signal's default action ends the process
}

[[noreturn]] void end_by_signal(sigset_t waited) {
    int number = 0;
    while (sigwait(&waited, &number) != 0) {
    }
    remove_files_and_end(number);
}

// Six letters that differ from one call to the next and between processes.
std::string random_letters() {
    static std::atomic<unsigned long> calls{0};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(getpid()) << 32) ^
                             (calls.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    std::string text;
    for (int i = 0; i < 6; ++i) {
        mix = mix * 6364136223846793005ull + 1442695040888963407ull;
        text += letters[(mix >> 33) % (sizeof letters - 1)];
    }
    return text;
}

} // namespace

void remove_unfinished_files_on_signals() {
    std::signal(SIGXFSZ, SIG_IGN);
    sigset_t waited;
    sigemptyset(&waited);
    for (int number : ending_signals) {
        struct sigaction current = {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&waited, number);
            pipe_signal_taken |= number == SIGPIPE;
        }
    }
    pthread_sigmask(SIG_BLOCK, &waited, nullptr);
    std::thread(end_by_signal, waited).detach();
}

void end_on_broken_pipe() {
    if (pipe_signal_taken) {
        remove_files_and_end(SIGPIPE);
    }
}

int create_unfinished_file(const std::string &folder, std::string *temporary) {
    const std::string prefix = (folder.empty() ? std::string() : folder + "/") + ".zephyrquill-";
    std::lock_guard<std::mutex> hold(list_lock);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = prefix + random_letters();
        // 0666 and O_EXCL: the permissions open gives a new file, and never
        // a file that someone else made.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            unfinished.push_back(name);
            *temporary = name;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

int name_finished_file(const std::string &temporary, const std::string &name) {
    std::lock_guard<std::mutex> hold(list_lock);
    if (std::rename(temporary.c_str(), name.c_str()) != 0) {
        return errno != 0 ? errno : EIO;
    }
    take_off_list(temporary);
    return 0;
}

void remove_unfinished_file(const std::string &temporary) {
    std::lock_guard<std::mutex> hold(list_lock);
    unlink(temporary.c_str());
    take_off_list(temporary);
}
