// The order prepared at its supersampled size, rendered band by band and
// kept whole: a PNG gets its location chunk once it is complete.
#include "hosts/deep-cli/deep_picture.h"

#include "deep/deep_band_renderer.h"

#include <algorithm>
#include <new>

namespace {

struct WholePicture {
    std::vector<unsigned char> *rgb;
    int width;
};

int keep_rows(void *context, const unsigned char *rgb, int first_row, int count) {
    WholePicture *picture = static_cast<WholePicture *>(context);
    const size_t row_bytes = static_cast<size_t>(picture->width) * 3;
    std::copy(rgb, rgb + row_bytes * count, picture->rgb->begin() + row_bytes * first_row);
    return 1;
}

int not_cancelled(void *context, uint32_t, uint32_t) {
    return !static_cast<const RenderControl *>(context)->is_cancelled();
}

} // namespace

LargeRenderResult render_whole_deep_picture(BandPool *pool, const DeepPictureOrder &order,
                                            RenderControl *control, std::vector<unsigned char> *rgb,
                                            std::vector<uint32_t> *counts, std::string *problem) {
    const int k = order.supersample;
    DeepPreparation how;
    how.side_limit = deep_side_limit * deep_supersample_limit;
    if (control != nullptr) {
        how.keep_going = not_cancelled;
        how.context = control;
    }
    DeepPrepared *prepared =
        order.reference != nullptr
            ? deep_prepare_resized(order.reference, k * order.width, k * order.height, how, problem)
            : deep_prepare_with(order.location, k * order.width, k * order.height, order.settings,
                                how, problem);
    if (prepared == nullptr) {
        return problem->empty() ? LargeRenderResult::cancelled : LargeRenderResult::failed;
    }
    const size_t pixels = static_cast<size_t>(order.width) * order.height;
    LargeRenderResult result = LargeRenderResult::failed;
    try {
        rgb->assign(3 * pixels, 0);
        if (counts != nullptr) {
            counts->assign(pixels, 0);
        }
        const DeepPictureRender render{prepared, order.colouring,
                                       counts != nullptr ? counts->data() : nullptr, k};
        WholePicture picture{rgb, order.width};
        LargeRenderBuffers buffers;
        result = render_band_picture(pool, deep_band_renderer(&render), keep_rows, &picture,
                                     &buffers, control);
    } catch (const std::bad_alloc &) {
    }
    deep_release(prepared);
    if (result == LargeRenderResult::failed) {
        *problem = "out of memory for the picture";
    }
    return result;
}
