// Standard output of the headless run. What the commands print is flushed
// at once, so a write that fails is known while its reason still is, and
// ends the run as a picture that cannot be written does.
#include "hosts/headless/headless.h"

#include "files/unfinished_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

static void report_failure() {
    const int error = errno != 0 ? errno : EIO;
    if (error == EPIPE) {
        end_on_broken_pipe(); // as a pipe's reader expects of a writer
    }
    std::fprintf(stderr, "zephyrquill-headless: cannot write standard output: %s\n",
                 std::strerror(error));
}

void flush_standard_output() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        report_failure();
        std::exit(2);
    }
}

int close_standard_output() {
    errno = 0;
    const int failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (std::fclose(stdout) != 0 || failed) {
        report_failure();
        return 0;
    }
    return 1;
}
