// Runs a program with standard input and output redirected to files and
// prints its exit status and peak resident size: the soak test's measure of
// whether memory grows with the length of a run.
//
// Usage: soak_run INPUT OUTPUT PROGRAM [ARG ...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: soak_run INPUT OUTPUT PROGRAM [ARG ...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        if (std::freopen(argv[1], "r", stdin) == nullptr ||
            std::freopen(argv[2], "w", stdout) == nullptr) {
            std::perror("soak_run: redirect");
            _exit(127);
        }
        execv(argv[3], argv + 3);
        std::perror("soak_run: exec");
        _exit(127);
    }
    int status = 0;
    struct rusage usage = {};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return 2;
    }
    const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("exit %d peak_rss_kb %ld\n", exit_status, usage.ru_maxrss);
    return exit_status;
}
