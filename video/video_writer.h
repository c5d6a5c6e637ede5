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

// The worst quality the encoder of the named file takes (a constant rate
// factor: 51 for H.264, 63 for VP9; the best is 0), or 0 for a name of
// neither kind.
int video_quality_limit(const std::string &path);

// Checks the name, the size (even, 2 .. video_side_limit), the frame rate
// (1 .. 1000) and the quality (0 .. video_quality_limit, or -1: the
// encoder's usual default, 23 for H.264 and 32 for VP9), finds the encoder,
// creates the temporary file and starts the encoder's thread. Returns null
// with *problem saying what is wrong ("the name must end in .webm or
// .mp4"). threads: how many threads the encoder may use (0: the encoder's
// choice).
VideoWriter *video_open(const std::string &path, int width, int height, int fps, int threads,
                        int quality, std::string *problem);

// Takes the next `count` rows of the frame being made (8-bit RGB, 3 bytes a
// pixel), from row first_row: every frame's rows come top first, in order,
// from row 0, one call at a time (from any thread). They are converted to
// yuv420p at once, into the frame the encoder gets next, so no RGB frame is
// kept; the first rows of a frame wait while the encoder's thread holds
// both frames. `video` is the VideoWriter: the call has the form of a large
// picture's row consumer (bands/large_render.h). Returns 1, or 0 when the
// rows could not be converted.
int video_frame_rows(void *video, const unsigned char *rgb, int first_row, int count);
// Passes the frame whose rows have all come to the encoder's thread, which
// encodes the frames in order while the caller makes the next. Returns 0
// with *problem when its rows could not be converted, or once encoding or
// writing a frame has failed.
int video_add_frame(VideoWriter *video, std::string *problem);

// Ends the stream, writes the container's index and gives the file its
// name; frees the writer. Returns 0 with *problem when that failed (the
// temporary file is removed).
int video_finish(VideoWriter *video, std::string *problem);

// Removes the temporary file and frees the writer.
void video_abandon(VideoWriter *video);
