// The video writer on FFmpeg's libraries: libavformat for the container,
// libavcodec for the encoder (libvpx's VP9, libx264's H.264), libswscale
// for RGB to yuv420p. These are the only FFmpeg headers in the tree. The
// rows are converted as they are rendered, on the threads that render them,
// straight into a yuv420p frame (no RGB frame is kept), and the frames are
// encoded on a thread of their own (a FrameQueue) while the next is made.
#include "video/video_writer.h"

#include "video/frame_queue.h"
#include "video/rgb_conversion.h"
#include "video/zero_pages.h"

#include "files/replaced_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>
#include <system_error>
#include <unistd.h>

struct VideoWriter {
    std::string path;
    ReplacedFile file;
    AVFormatContext *format;
    AVCodecContext *encoder;
    AVStream *stream;
    SwsContext *scaler;
    AVPacket *packet;
    int width;
    int height;
    int64_t frames;
    int header_written;
    FrameQueue *encoding; // yuv420p frames to encode
    int rows_converted;   // of the frame being made
    int conversion_error; // FFmpeg's error of a row that could not be converted, or 0
};

struct Container {
    const char *extension;
    const char *format_name;
    const char *encoder_name;
    const char *codec;
    int default_quality; // the encoder's constant rate factor
    int worst_quality;
};

// The quality is the encoder's constant rate factor (lower is better); the
// defaults are the ones each encoder's users know: files of a few MB a
// minute at 640 x 480.
static const Container containers[] = {
    {".webm", "webm", "libvpx-vp9", "VP9", 32, 63},
    {".mp4", "mp4", "libx264", "H.264", 23, 51},
};

// The comparison ignores case, and the name must be longer than the extension: "a.MP4" matches
// from offset 1, while a bare ".mp4" gets NULL.
static const Container *container_of(const std::string &path) {
    for (const Container &container : containers) {
        const size_t length = std::strlen(container.extension);
        if (path.size() > length &&
            strcasecmp(path.c_str() + path.size() - length, container.extension) == 0) {
            return &container;
        }
    }
    return NULL;
}

static std::string av_problem(const char *what, int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return std::string(what) + ": " + text;
}

static void free_writer(VideoWriter *video) {
    // The encoder's thread stops first.
    delete video->encoding;
    if (video->format != NULL && video->format->pb != NULL) {
        avio_closep(&video->format->pb);
    }
    avformat_free_context(video->format);
    avcodec_free_context(&video->encoder);
    sws_freeContext(video->scaler);
    av_packet_free(&video->packet);
    delete video;
}

void video_abandon(VideoWriter *video) {
    if (video == NULL) {
        return;
    }
    ReplacedFile file = video->file;
    free_writer(video);
    abandon_replacing(&file);
}

// The temporary file beside the video's, made before any frame is rendered:
// a name that cannot be written is refused before the run. libavformat
// opens it again by its name.
static int make_temporary(VideoWriter *video, std::string *problem) {
    errno = 0;
    const int fd = begin_replacing(video->path.c_str(), &video->file);
    if (fd >= 0) {
        close(fd);
        return 1;
    }
    if (errno != 0) {
        *problem = std::strerror(errno);
    } else if (video->file.target_is_folder) {
        *problem = "it is a folder";
    } else {
        *problem = "it is not a regular file (a video is written to a regular file only)";
    }
    return 0;
}

static int set_up_encoder(VideoWriter *video, const Container &container, int fps, int threads,
                          int quality, std::string *problem) {
    const AVCodec *codec = avcodec_find_encoder_by_name(container.encoder_name);
    if (codec == NULL) {
        *problem = std::string("this FFmpeg has no ") + container.codec + " encoder (" +
                   container.encoder_name + ")";
        return 0;
    }
    AVCodecContext *c = avcodec_alloc_context3(codec);
    video->encoder = c;
    if (c == NULL) {
        *problem = "out of memory";
        return 0;
    }
    c->width = video->width;
    c->height = video->height;
    c->time_base = AVRational{1, fps};
    c->framerate = AVRational{fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 10 * fps;
    c->thread_count = threads;
    if (video->format->oformat->flags & AVFMT_GLOBALHEADER) {
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // Constant quality: detailed pictures get the bits they need.
    av_opt_set_int(c->priv_data, "crf", quality, 0);
    // The frames in the encoder's hands are most of the memory: x264 keeps
    // one frame a thread with frame threads but one in all with slices, and
    // a frame of its look-ahead is a dozen MB at 1920 x 1440; libvpx's
    // look-ahead does nothing at the real-time deadline but hold frames.
    const bool vp9 = std::strcmp(container.encoder_name, "libvpx-vp9") == 0;
    if (!vp9) {
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
        av_opt_set(c->priv_data, "x264-params", "sliced-threads=1:rc-lookahead=5", 0);
        c->max_b_frames = 0;
    } else {
        c->bit_rate = 0;
        av_opt_set(c->priv_data, "deadline", "realtime", 0);
        av_opt_set(c->priv_data, "cpu-used", "8", 0);
        av_opt_set(c->priv_data, "row-mt", "1", 0);
        av_opt_set(c->priv_data, "lag-in-frames", "0", 0);
        // Each of libvpx's threads has search buffers of its own, 6 MB at
        // 1920 x 1440; two encode 80 frames/s at that size, more than the
        // renderers make, and the stream is the same for every count.
        c->thread_count = threads >= 1 && threads < 2 ? threads : 2;
    }
    const std::vector<MemoryRange> before = vp9 ? anonymous_memory() : std::vector<MemoryRange>();
    const int opened = avcodec_open2(c, codec, NULL);
    // libvpx starts no thread before the first frame, so nothing else
    // writes to what it has just allocated (video/zero_pages.h).
    if (opened >= 0 && vp9) {
        release_zero_pages(before);
    }
    if (opened < 0) {
        *problem = av_problem("cannot start the encoder", opened);
        return 0;
    }
    video->stream = avformat_new_stream(video->format, NULL);
    if (video->stream == NULL || avcodec_parameters_from_context(video->stream->codecpar, c) < 0) {
        *problem = "cannot add the video stream";
        return 0;
    }
    video->stream->time_base = c->time_base;
    return 1;
}

static int set_up_frames(VideoWriter *video, std::string *problem) {
    video->packet = av_packet_alloc();
    video->scaler = rgb_converter(video->width, video->height);
    if (video->packet == NULL || video->scaler == NULL) {
        *problem = "out of memory";
        return 0;
    }
    return 1;
}

static int encode_frame(void *context, const unsigned char *yuv, std::string *problem);

int video_quality_limit(const std::string &path) {
    const Container *container = container_of(path);
    return container != NULL ? container->worst_quality : 0;
}

VideoWriter *video_open(const std::string &path, int width, int height, int fps, int threads,
                        int quality, std::string *problem) {
    const Container *container = container_of(path);
    if (container == NULL) {
        *problem = "the video's name must end in .webm (VP9) or .mp4 (H.264)";
        return NULL;
    }
    if (width < 2 || height < 2 || width > video_side_limit || height > video_side_limit ||
        width % 2 != 0 || height % 2 != 0) {
        *problem = "the video size must be even, 2 .. 16384 each";
        return NULL;
    }
    if (fps < 1 || fps > 1000) {
        *problem = "the frame rate must be 1 .. 1000";
        return NULL;
    }
    if (quality > container->worst_quality) {
        *problem = std::string("the quality of ") + container->codec + " is 0 .. " +
                   std::to_string(container->worst_quality) + " (lower is better)";
        return NULL;
    }
    av_log_set_level(AV_LOG_ERROR);
    VideoWriter *video = new VideoWriter();
    video->path = path;
    video->width = width;
    video->height = height;
    const int allocated =
        avformat_alloc_output_context2(&video->format, NULL, container->format_name, NULL);
    if (allocated < 0 || video->format == NULL) {
        *problem = av_problem("cannot start the container", allocated);
        video_abandon(video);
        return NULL;
    }
    if (!set_up_encoder(video, *container, fps, threads,
                        quality >= 0 ? quality : container->default_quality, problem) ||
        !set_up_frames(video, problem) || !make_temporary(video, problem)) {
        video_abandon(video);
        return NULL;
    }
    // "file:" so that a colon in the folder's name is not read as a protocol.
    const int opened =
        avio_open(&video->format->pb, ("file:" + video->file.temporary).c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        *problem = av_problem("cannot open it", opened);
        video_abandon(video);
        return NULL;
    }
    // MP4's edit list, left to itself, hides the last frame from players.
    AVDictionary *options = NULL;
    if (std::strcmp(container->format_name, "mp4") == 0) {
        av_dict_set(&options, "use_editlist", "0", 0);
    }
    const int header = avformat_write_header(video->format, &options);
    av_dict_free(&options);
    if (header < 0) {
        *problem = av_problem("cannot write the video's header", header);
        video_abandon(video);
        return NULL;
    }
    video->header_written = 1;
    // Two frames: one being encoded while the next is made (4 MB each at
    // 1920 x 1440).
    try {
        video->encoding = new FrameQueue(yuv_frame_bytes(width, height), 2, encode_frame, video);
    } catch (const std::bad_alloc &) {
        *problem = "out of memory";
    } catch (const std::system_error &) {
        *problem = "cannot start the encoder's thread";
    }
    if (video->encoding == NULL) {
        video_abandon(video);
        return NULL;
    }
    return video;
}

// Hands the encoder a frame (null: the end) and writes what it gives back.
static int encode(VideoWriter *video, AVFrame *frame, std::string *problem) {
    const int sent = avcodec_send_frame(video->encoder, frame);
    if (sent < 0) {
        *problem = av_problem("cannot encode", sent);
        return 0;
    }
    for (;;) {
        const int received = avcodec_receive_packet(video->encoder, video->packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
            return 1;
        }
        if (received < 0) {
            *problem = av_problem("cannot encode", received);
            return 0;
        }
        av_packet_rescale_ts(video->packet, video->encoder->time_base, video->stream->time_base);
        video->packet->stream_index = video->stream->index;
        const int written = av_interleaved_write_frame(video->format, video->packet);
        if (written < 0) {
            *problem = av_problem(("cannot write " + video->path).c_str(), written);
            return 0;
        }
    }
}

// On the encoder's thread: one frame encoded and written.
static int encode_frame(void *context, const unsigned char *yuv, std::string *problem) {
    VideoWriter *video = static_cast<VideoWriter *>(context);
    AVFrame *frame = frame_over(yuv, video->width, video->height, AV_PIX_FMT_YUV420P);
    if (frame == NULL) {
        *problem = "out of memory";
        return 0;
    }
    frame->pts = video->frames++;
    const int encoded = encode(video, frame, problem);
    av_frame_free(&frame);
    return encoded;
}

int video_frame_rows(void *context, const unsigned char *rgb, int first_row, int count) {
    VideoWriter *video = static_cast<VideoWriter *>(context);
    if (video->conversion_error != 0 || first_row != video->rows_converted || count < 0 ||
        count > video->height - first_row) {
        video->conversion_error =
            video->conversion_error != 0 ? video->conversion_error : AVERROR(EINVAL);
        return 0;
    }
    video->conversion_error =
        convert_rgb_rows(video->scaler, rgb, first_row, count, video->encoding->next_buffer(),
                         video->width, video->height);
    video->rows_converted += count;
    return video->conversion_error == 0;
}

int video_add_frame(VideoWriter *video, std::string *problem) {
    if (video->conversion_error != 0 || video->rows_converted != video->height) {
        *problem =
            av_problem("cannot convert the frame",
                       video->conversion_error != 0 ? video->conversion_error : AVERROR(EINVAL));
        return 0;
    }
    video->rows_converted = 0;
    return video->encoding->pass(problem);
}

int video_finish(VideoWriter *video, std::string *problem) {
    int ok = video->encoding->drain(problem);
    delete video->encoding;
    video->encoding = NULL;
    ok = ok && encode(video, NULL, problem);
    if (ok) {
        const int trailer = av_write_trailer(video->format);
        if (trailer < 0) {
            *problem = av_problem("cannot finish the video", trailer);
            ok = 0;
        }
    }
    if (ok) {
        const int closed = avio_closep(&video->format->pb);
        if (closed < 0) {
            *problem = av_problem(("cannot write " + video->path).c_str(), closed);
            ok = 0;
        }
    }
    if (ok) {
        const int error = finish_replacing(&video->file);
        if (error != 0) {
            *problem = std::string("cannot give the video its name: ") + std::strerror(error);
            ok = 0;
        }
    }
    video_abandon(video);
    return ok;
}
