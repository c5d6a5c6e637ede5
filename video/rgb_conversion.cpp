#include "video/rgb_conversion.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

SwsContext *rgb_converter(int width, int height) {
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
    if (sws_init_context(scaler, NULL, NULL) < 0) {
        sws_freeContext(scaler);
        return NULL;
    }
    return scaler;
}

static void keep_buffer(void *, uint8_t *) {}

size_t yuv_frame_bytes(int width, int height) {
    return static_cast<size_t>(width) * height * 3 / 2;
}

AVFrame *frame_over(const unsigned char *bytes, int width, int height, AVPixelFormat format) {
    AVFrame *frame = av_frame_alloc();
    const int size = av_image_get_buffer_size(format, width, height, 1);
    AVBufferRef *buffer = size > 0
                              ? av_buffer_create(const_cast<uint8_t *>(bytes),
                                                 static_cast<size_t>(size), keep_buffer, NULL, 0)
                              : NULL;
    if (frame == NULL || buffer == NULL) {
        av_frame_free(&frame);
        av_buffer_unref(&buffer);
        return NULL;
    }
    frame->buf[0] = buffer;
    av_image_fill_arrays(frame->data, frame->linesize, bytes, format, width, height, 1);
    frame->width = width;
    frame->height = height;
    frame->format = format;
    return frame;
}

int convert_rgb_rows(SwsContext *converter, const unsigned char *rgb, int first_row, int count,
                     unsigned char *yuv, int width, int height) {
    const uint8_t *source[4] = {rgb, NULL, NULL, NULL};
    const int source_stride[4] = {3 * width, 0, 0, 0};
    uint8_t *target[4] = {};
    int target_stride[4] = {};
    av_image_fill_arrays(target, target_stride, yuv, AV_PIX_FMT_YUV420P, width, height, 1);
    const int converted =
        sws_scale(converter, source, source_stride, first_row, count, target, target_stride);
    return converted < 0 ? converted : 0;
}
