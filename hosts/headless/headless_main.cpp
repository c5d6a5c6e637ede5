// zephyrquill-headless [--seed N] [--threads N] [--replay FILE] [--video FILE
// [--video-size WxH] [--fps N] [--video-quality Q]] < SCRIPT: the real program with a scripted
// message source. The clock stands still, so timer messages come only from
// the script's `timer` lines.
#include "hosts/headless/headless.h"

#include "hosts/common/seed_option.h"
#include "hosts/common/threads_option.h"

#include "files/unfinished_files.h"

#include "zq_version.h"

#include "video/video_writer.h"

#include <cstdio>

struct HeadlessOptions {
    const char *replay;
    const char *video;
    int video_width;
    int video_height;
    int fps;
    int quality; // -1: the encoder's default
    int video_size_given;
    int fps_given;
};

static const char *take_replay(const char *value, void *context) {
    static_cast<HeadlessOptions *>(context)->replay = value;
    return NULL;
}

static const char *take_video(const char *value, void *context) {
    static_cast<HeadlessOptions *>(context)->video = value;
    return NULL;
}

// A whole number 1 .. limit, digits only, ending where the text ends or at
// `end`; returns the character after it, or null.
static const char *read_count(const char *text, int limit, char end, int *value) {
    long long number = 0;
    const char *c = text;
    while (*c >= '0' && *c <= '9' && number <= limit) {
        number = number * 10 + (*c - '0');
        ++c;
    }
    if (c == text || number < 1 || number > limit || *c != end) {
        return NULL;
    }
    *value = static_cast<int>(number);
    return c;
}

static const char *take_video_size(const char *value, void *context) {
    HeadlessOptions *chosen = static_cast<HeadlessOptions *>(context);
    const char *x = read_count(value, video_side_limit, 'x', &chosen->video_width);
    if (x == NULL || read_count(x + 1, video_side_limit, '\0', &chosen->video_height) == NULL) {
        return "the size is WxH, each 2 .. 16384 and even (640x480)";
    }
    chosen->video_size_given = 1;
    return NULL;
}

static const char *take_fps(const char *value, void *context) {
    HeadlessOptions *chosen = static_cast<HeadlessOptions *>(context);
    if (read_count(value, 1000, '\0', &chosen->fps) == NULL) {
        return "the frame rate is a whole number 1 .. 1000";
    }
    chosen->fps_given = 1;
    return NULL;
}

// 0 .. 63, the widest range; the encoder's own is checked with the name.
static const char *take_video_quality(const char *value, void *context) {
    HeadlessOptions *chosen = static_cast<HeadlessOptions *>(context);
    int quality = 0;
    if (value[0] == '0' && value[1] == '\0') {
        chosen->quality = 0;
        return NULL;
    }
    if (read_count(value, 63, '\0', &quality) == NULL) {
        return "the quality is a whole number 0 .. 51 for .mp4, 0 .. 63 for .webm (lower is "
               "better)";
    }
    chosen->quality = quality;
    return NULL;
}

static int refuse(const char *format, const char *what, const std::string &problem) {
    std::fprintf(stderr, "zephyrquill-headless: ");
    std::fprintf(stderr, format, what);
    std::fprintf(stderr, ": %s\n", problem.c_str());
    return 2;
}

int main(int argc, char **argv) {
    HeadlessOptions chosen = {NULL, NULL, 640, 480, 25, -1, 0, 0};
    const CommandLineOption options[] = {
        seed_option,
        threads_option,
        {"--replay", 0, "FILE", "run the recording FILE (zephyrquill --record) before the script",
         take_replay},
        {"--video", 0, "FILE", "a video of every tick: FILE.webm (VP9) or FILE.mp4 (H.264)",
         take_video},
        {"--video-size", 0, "WxH", "the video's frame size (default 640x480)", take_video_size},
        {"--fps", 0, "N", "the video's frames a second (default 25)", take_fps},
        {"--video-quality", 0, "Q",
         "the video's constant rate factor, lower is better (.mp4: 0 .. 51, default 23; .webm: "
         "0 .. 63, default 32)",
         take_video_quality},
    };
    const ProgramUsage usage = {"zephyrquill-headless", ZQ_VERSION, "[OPTION]... < SCRIPT",
                                "Runs Zephyrquill on the script read from standard input; see "
                                "zephyrquill-headless(1)."};
    const int answered = answer_command_line(usage, options, &chosen, argc, argv);
    if (answered >= 0) {
        return answered;
    }
    // Before the pool's and the encoder's threads, which inherit the mask.
    remove_unfinished_files_on_signals();
    std::string problem;
    if (chosen.video == NULL &&
        (chosen.video_size_given || chosen.fps_given || chosen.quality >= 0)) {
        return refuse("%s",
                      chosen.fps_given          ? "--fps"
                      : chosen.video_size_given ? "--video-size"
                                                : "--video-quality",
                      "it needs --video FILE");
    }
    if (chosen.video != NULL && video_quality_limit(chosen.video) > 0 &&
        chosen.quality > video_quality_limit(chosen.video)) {
        return refuse("%s", "--video-quality",
                      "the quality of an .mp4 (H.264) is 0 .. 51 (lower is better)");
    }
    if (chosen.replay != NULL && !replay_recording(chosen.replay, &problem)) {
        return refuse("cannot read the recording %s", chosen.replay, problem);
    }
    if (chosen.video != NULL && !start_video(chosen.video, chosen.video_width, chosen.video_height,
                                             chosen.fps, chosen.quality, &problem)) {
        return refuse("cannot make the video %s", chosen.video, problem);
    }
    run_script_prologue();
    const int status = start_win_main(NULL);
    if (!finish_video(&problem)) {
        return refuse("cannot make the video %s", chosen.video, problem);
    }
    if (!close_standard_output()) {
        return 2;
    }
    return status;
}
