// The window and the video writer are a program of their own,
// zephyrquill-deep-media, beside zephyrquill-deep in the build and under
// libexec when installed: render and fly need neither SDL nor FFmpeg, and
// loading their hundred-odd libraries costs every process about 30 ms
// before main.
#pragma once

// Runs the media program with these arguments in place of this process
// (argv[0] is kept, so its messages name zephyrquill-deep). Returns only
// when it cannot be started, with the status to exit with.
int run_media_program(int argc, char **argv);
