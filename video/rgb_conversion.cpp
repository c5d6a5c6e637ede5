#include "video/rgb_conversion.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

SwsContext *rgb_converter(int width, int height, int threads) {
    SwsContext *scaler = sws_alloc_context();
    if (scaler == NULL) {
        return NULL;
    }
    av_opt_set_int(scaler, "srcw", width, 0);
    av_opt_set_int(scaler, "srch", height, 0);
    av_opt_set_int(scaler, "src_format", AV_PIX_FMT_RGB24, 0);
    av_opt_set_int(scaler, "dstw", width, 0);
    av_opt_set_int(scaler, "dsth", height, 0);
    av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR, 0);
    av_opt_set_int(scaler, "threads", threads, 0);
    if (sws_init_context(scaler, NULL, NULL) < 0) {
        sws_freeContext(scaler);
        return NULL;
    }
    return scaler;
}

static void keep_buffer(void *, uint8_t *) {}

int convert_rgb(SwsContext *converter, const unsigned char *rgb, AVFrame *frame) {
    // The RGB frame lent to swscale as a counted frame of its own, so that
    // it is not copied first.
    AVFrame *source = av_frame_alloc();
    const size_t size = 3 * static_cast<size_t>(frame->width) * frame->height;
    AVBufferRef *buffer = av_buffer_create(const_cast<uint8_t *>(rgb), size, keep_buffer, NULL,
                                           AV_BUFFER_FLAG_READONLY);
    if (source == NULL || buffer == NULL) {
        av_frame_free(&source);
        av_buffer_unref(&buffer);
        return AVERROR(ENOMEM);
    }
    source->buf[0] = buffer;
    source->data[0] = const_cast<uint8_t *>(rgb);
    source->linesize[0] = 3 * frame->width;
    source->width = frame->width;
    source->height = frame->height;
    source->format = AV_PIX_FMT_RGB24;
    const int converted = sws_scale_frame(converter, frame, source);
    av_frame_free(&source); // unrefs the buffer too
    return converted < 0 ? converted : 0;
}
