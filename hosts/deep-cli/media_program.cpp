// Finding zephyrquill-deep-media from where this program lies.
#include "hosts/deep-cli/media_program.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char media_name[] = "zephyrquill-deep-media";

// The folder this program was started from, with its slash; empty when
// the system does not say.
std::string own_folder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return std::string();
    }
    const std::string whole(path, static_cast<size_t>(length));
    const size_t slash = whole.rfind('/');
    return slash == std::string::npos ? std::string() : whole.substr(0, slash + 1);
}

} // namespace

int run_media_program(int argc, char **argv) {
    (void)argc;
    const std::string folder = own_folder();
    // Beside this program in the build; from the installed bin folder, in
    // the libexec one (ZQ_MEDIA_FROM_BIN, relative).
    const std::string candidates[] = {folder + media_name,
                                      folder + ZQ_MEDIA_FROM_BIN + "/" + media_name};
    int error = ENOENT;
    for (const std::string &path : candidates) {
        if (folder.empty() || access(path.c_str(), X_OK) != 0) {
            continue;
        }
        execv(path.c_str(), argv);
        error = errno;
    }
    std::fprintf(stderr, "zephyrquill-deep: cannot start %s (the window and videos): %s\n",
                 media_name, std::strerror(error));
    return 1;
}
