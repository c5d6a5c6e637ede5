// Video files: VP9 in WebM for a name ending in ".webm", H.264 in MP4 for
// ".mp4" (in any case), yuv420p, a fixed frame rate. Frames are 8-bit RGB,
// top row first. The file is written under a temporary name beside its own
// and takes its name only when finished: it appears whole or not at all
// (files/replaced_file.h: links are followed, the old file's mode is kept).
#pragma once

#include <string>

struct VideoWriter;

// The largest side of a video frame.
constexpr int video_side_limit = 16384;

// Checks the name, the size (even, 2 .. video_side_limit) and the frame rate
// (1 .. 1000), finds the encoder and creates the temporary file. Returns
// null with *problem saying what is wrong ("the name must end in .webm or
// .mp4"). threads: how many threads the encoder may use (0: its choice).
VideoWriter *video_open(const std::string &path, int width, int height, int fps, int threads,
                        std::string *problem);

// Encodes one frame of width x height x 3 bytes. Returns 0 with *problem
// when encoding or writing failed.
int video_add_frame(VideoWriter *video, const unsigned char *rgb, std::string *problem);

// Ends the stream, writes the container's index and gives the file its
// name; frees the writer. Returns 0 with *problem when that failed (the
// temporary file is removed).
int video_finish(VideoWriter *video, std::string *problem);

// Removes the temporary file and frees the writer.
void video_abandon(VideoWriter *video);
