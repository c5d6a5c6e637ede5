// The key of a classic large picture, written and read in one place: the
// sharp window, the page and its workers all compare or rebuild pictures
// from these bytes.
#include "render/large_picture.h"

namespace {

// Tells a classic picture's key from any other renderer's.
constexpr char classic_key_tag[] = "classic large picture 1";

} // namespace

PictureKey classic_picture_key(const FrameRecord *frame, int width, int height) {
    PictureKey key;
    key.bytes.assign(classic_key_tag, sizeof classic_key_tag);
    key.add(width);
    key.add(height);
    const RenderJob &job = frame->job;
    key.add(job.view.right);
    key.add(job.view.left);
    key.add(job.view.top);
    key.add(job.view.bottom);
    key.add(job.step_x);
    key.add(job.step_y);
    key.add(job.width);
    key.add(job.height);
    key.add(job.circle_bailout);
    key.add(job.palette_index);
    key.add(job.julia);
    key.add(job.cr);
    key.add(job.ci);
    const int marked = frame->marked_count < 0                       ? 0
                       : frame->marked_count > marked_pixel_capacity ? marked_pixel_capacity
                                                                     : frame->marked_count;
    key.add(marked);
    key.bytes.append(reinterpret_cast<const char *>(frame->marked_pixels), sizeof(int) * marked);
    return key;
}

int classic_picture_of_key(const PictureKey &key, FrameRecord *frame, int *width, int *height) {
    *frame = FrameRecord{};
    if (key.bytes.compare(0, sizeof classic_key_tag, classic_key_tag, sizeof classic_key_tag) !=
        0) {
        return 0;
    }
    PictureKeyReader in{&key.bytes, sizeof classic_key_tag};
    *width = in.take<int>();
    *height = in.take<int>();
    RenderJob &job = frame->job;
    job.view.right = in.take<float>();
    job.view.left = in.take<float>();
    job.view.top = in.take<float>();
    job.view.bottom = in.take<float>();
    job.step_x = in.take<double>();
    job.step_y = in.take<double>();
    job.width = in.take<int>();
    job.height = in.take<int>();
    job.circle_bailout = in.take<int>();
    job.palette_index = in.take<int>();
    job.julia = in.take<int>();
    job.cr = in.take<float>();
    job.ci = in.take<float>();
    const int marked = in.take<int>();
    if (in.short_read || marked < 0 || marked > marked_pixel_capacity) {
        return 0;
    }
    frame->marked_count = marked;
    // The frame's size divides the marked pixels into rows and columns.
    const long long frame_pixels =
        job.width >= 1 && job.height >= 1 ? static_cast<long long>(job.width) * job.height : 0;
    bool marks_fit = frame_pixels > 0;
    for (int i = 0; i < marked; ++i) {
        frame->marked_pixels[i] = in.take<int>();
        marks_fit =
            marks_fit && frame->marked_pixels[i] >= 0 && frame->marked_pixels[i] < frame_pixels;
    }
    return in.at_end() && marks_fit && *width >= 1 && *height >= 1 &&
           *width <= large_picture_side_limit && *height <= large_picture_side_limit;
}
