// zephyrquill-deep video: a zoom from the whole set's scale to a location,
// at a constant rate, every frame a sub-picture of the location's one
// reference orbit, through the video room; whole or nothing.
#include "hosts/deep-cli/deep_commands.h"

#include "bands/large_render.h"
#include "deep/deep_band_renderer.h"
#include "deep/deep_render.h"
#include "hosts/common/threads_option.h"
#include "hosts/deep-cli/deep_files.h"
#include "hosts/deep-cli/picture_size.h"
#include "video/video_writer.h"

#include "zq_version.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct VideoOptions {
    const char *location = nullptr;
    const char *out = nullptr;
    int width = 0;
    int height = 0;
    int fps = 0;
    double seconds = 0.0;
    int quality = -1;
    Colouring colouring{};
};

VideoOptions &options_of(void *context) {
    return *static_cast<VideoOptions *>(context);
}

const char *take_size(const char *value, void *context) {
    VideoOptions &chosen = options_of(context);
    return deep_picture_size_parse(value, &chosen.width, &chosen.height) && chosen.width % 2 == 0 &&
                   chosen.height % 2 == 0
               ? nullptr
               : "the size is WxH, each even, 2 .. 16384 (1280x720)";
}

// A whole number lowest .. highest in digits only.
bool read_whole(const char *value, int lowest, int highest, int *number) {
    long n = 0;
    const char *c = value;
    for (; *c >= '0' && *c <= '9' && n <= highest; ++c) {
        n = n * 10 + (*c - '0');
    }
    if (c == value || *c != '\0' || n < lowest || n > highest) {
        return false;
    }
    *number = static_cast<int>(n);
    return true;
}

const char *take_fps(const char *value, void *context) {
    return read_whole(value, 1, 1000, &options_of(context).fps)
               ? nullptr
               : "the frame rate is a whole number 1 .. 1000";
}

const char *take_seconds(const char *value, void *context) {
    char *end = nullptr;
    const double seconds = std::strtod(value, &end);
    if (end == value || *end != '\0' || *value < '0' || *value > '9' ||
        !(seconds > 0.0 && seconds <= 86400.0)) {
        return "the seconds are a number above 0, at most 86400";
    }
    options_of(context).seconds = seconds;
    return nullptr;
}

// As zephyrquill-headless --video-quality: a constant rate factor, lower is
// better; the encoder's own range is checked with the name.
const char *take_quality(const char *value, void *context) {
    return read_whole(value, 0, 63, &options_of(context).quality)
               ? nullptr
               : "the quality is a whole number 0 .. 51 for .mp4, 0 .. 63 for .webm (lower is "
                 "better)";
}

const char *take_colouring(const char *value, void *context) {
    return deep_colouring_named(value, &options_of(context).colouring)
               ? nullptr
               : "the colourings are rainbow, grey";
}

int refuse(const std::string &what) {
    std::fprintf(stderr, "zephyrquill-deep video: %s\n", what.c_str());
    return 2;
}

// Frame i of n: zoom(t) = exp(log(zoom_final) t / T) from zoom 1 at t = 0 to
// the location's own at t = T (the last frame), as 10^(l i / (n - 1)) with
// l = log10 of the final zoom; the last frame takes the location's text.
std::string frame_zoom(const DeepLocation &final_place, int frame, int frames) {
    if (frame == frames - 1) {
        return final_place.zoom;
    }
    DeepZoom zoom;
    deep_zoom_parse(final_place.zoom, &zoom);
    const double l =
        (static_cast<double>(zoom.exponent10) + std::log10(zoom.mantissa)) * frame / (frames - 1);
    const double whole = std::floor(l);
    char text[64];
    std::snprintf(text, sizeof text, "%.15ge%.0f", std::pow(10.0, l - whole), whole);
    return text;
}

// Renders every frame into the video; false with the reason.
bool render_frames(const VideoOptions &chosen, const DeepPrepared *reference,
                   const DeepLocation &final_place, VideoWriter *video, std::string *problem) {
    const int frames = std::max(2, static_cast<int>(std::lround(chosen.seconds * chosen.fps)));
    const bool terminal = isatty(2) != 0;
    LargeRenderBuffers buffers;
    for (int i = 0; i < frames; ++i) {
        const std::string zoom = frame_zoom(final_place, i, frames);
        DeepPrepared *prepared =
            i == frames - 1 ? nullptr : deep_prepare_zoomed(reference, zoom, problem);
        if (i < frames - 1 && prepared == nullptr) {
            return false;
        }
        const DeepPictureRender render{prepared != nullptr ? prepared : reference, chosen.colouring,
                                       nullptr};
        const LargeRenderResult result =
            render_band_picture(large_picture_pool(), deep_band_renderer(&render), video_frame_rows,
                                video, &buffers, nullptr);
        deep_release(prepared);
        if (result == LargeRenderResult::failed) {
            *problem = "out of memory for a frame";
            return false;
        }
        if (!video_add_frame(video, problem)) {
            return false;
        }
        if (terminal) {
            std::fprintf(stderr, "\rframe %d of %d  zoom %.12s   ", i + 1, frames, zoom.c_str());
            std::fflush(stderr);
        }
    }
    if (terminal) {
        std::fprintf(stderr, "\n");
    }
    return true;
}

} // namespace

int video_command(int argc, char **argv) {
    VideoOptions chosen;
    const CommandLineOption options[] = {
        {"--location", 0, "FILE", "the place the video zooms to (TOML, .kfr, or a PNG it wrote)",
         take_value<VideoOptions, &VideoOptions::location>},
        {"--out", 0, "FILE", "the video: FILE.mp4 (H.264) or FILE.webm (VP9)",
         take_value<VideoOptions, &VideoOptions::out>},
        {"--size", 0, "WxH", "the frames' size in pixels (each even)", take_size},
        {"--fps", 0, "N", "frames a second (1 .. 1000)", take_fps},
        {"--seconds", 0, "S", "the video's length", take_seconds},
        {"--quality", 0, "Q",
         "the constant rate factor, lower is better (.mp4: 0 .. 51, default 23; .webm: 0 .. 63, "
         "default 32)",
         take_quality},
        {"--colouring", 0, "NAME", "rainbow (default) or grey", take_colouring},
        threads_option,
    };
    const ProgramUsage usage = {
        "zephyrquill-deep video", ZQ_VERSION,
        "--location FILE --out FILE.mp4|FILE.webm --size WxH --fps N --seconds S "
        "[OPTION]...",
        "Zooms from the whole set to a deep location; see zephyrquill-deep(1)."};
    const int answered = answer_command_line(usage, options, &chosen, argc, argv);
    if (answered >= 0) {
        return answered;
    }
    const char *missing = chosen.location == nullptr ? "--location FILE"
                          : chosen.out == nullptr    ? "--out FILE.mp4|FILE.webm"
                          : chosen.width == 0        ? "--size WxH"
                          : chosen.fps == 0          ? "--fps N"
                          : chosen.seconds == 0.0    ? "--seconds S"
                                                     : nullptr;
    if (missing != nullptr) {
        return refuse(std::string("the video needs ") + missing);
    }
    const int limit = video_quality_limit(chosen.out);
    if (limit == 0) {
        return refuse(std::string("the video's name must end in .mp4 or .webm: ") + chosen.out);
    }
    if (chosen.quality > limit) {
        return refuse("the quality of an .mp4 (H.264) is 0 .. 51 (lower is better)");
    }
    std::string problem;
    if (!output_creatable(chosen.out, &problem)) {
        return refuse(std::string("cannot create ") + chosen.out + ": " + problem);
    }
    DeepLocation place;
    if (!read_location_file(chosen.location, &place, &problem)) {
        return refuse(std::string("cannot read the location file ") + chosen.location + ": " +
                      problem);
    }
    if (chosen.colouring.colour == nullptr) {
        deep_colouring_named("rainbow", &chosen.colouring);
    }
    DeepPrepared *reference =
        deep_prepare(place, chosen.width, chosen.height, DeepSettings(), &problem);
    if (reference == nullptr) {
        return refuse(problem);
    }
    VideoWriter *video = video_open(chosen.out, chosen.width, chosen.height, chosen.fps,
                                    large_picture_threads(), chosen.quality, &problem);
    if (video == nullptr) {
        deep_release(reference);
        return refuse(problem);
    }
    const bool made = render_frames(chosen, reference, place, video, &problem);
    deep_release(reference);
    if (!made) {
        video_abandon(video);
        return refuse(problem);
    }
    if (!video_finish(video, &problem)) {
        return refuse(std::string("cannot write ") + chosen.out + ": " + problem);
    }
    return 0;
}
