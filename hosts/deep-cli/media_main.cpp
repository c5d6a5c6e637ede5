// zephyrquill-deep-media: the commands of zephyrquill-deep that need SDL or
// FFmpeg (the window, video), which zephyrquill-deep hands on to it with
// their arguments as given.
#include "files/unfinished_files.h"
#include "hosts/deep-cli/deep_commands.h"

#include <cstring>

int main(int argc, char **argv) {
    // A signal removes the video not yet written whole; before any thread.
    remove_unfinished_files_on_signals();
    if (argc >= 2 && std::strcmp(argv[1], "video") == 0) {
        return video_command(argc - 1, argv + 1);
    }
    return window_command(argc, argv);
}
