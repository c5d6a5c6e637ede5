// Manual navigation (pan, zoom, recenter: manual mode only) and the four
// mode requests. Intermediate values are doubles; each edge is rounded to
// float when stored, and the pan and zoom offsets are rounded to float once
// before they are added.
#include "view/view.h"

static float add_rounded(float edge, float offset) {
    return static_cast<float>(static_cast<double>(edge) + static_cast<double>(offset));
}

static float sub_rounded(float edge, float offset) {
    return static_cast<float>(static_cast<double>(edge) - static_cast<double>(offset));
}

void pan_zoom(int vertical, int horizontal, int zoom) {
    if (autopilot_on != 0) {
        return;
    }
    const double width = static_cast<double>(view.right) - static_cast<double>(view.left);
    const double height = static_cast<double>(view.top) - static_cast<double>(view.bottom);

    // Every step runs, also with a zero argument: 0 x inf is a NaN, which is
    // how a view zoomed out past the float range falls apart.
    float d = static_cast<float>(vertical * height * 0.1);
    view.top = add_rounded(view.top, d);
    view.bottom = add_rounded(view.bottom, d);

    d = static_cast<float>(horizontal * width * 0.1);
    view.right = add_rounded(view.right, d);
    view.left = add_rounded(view.left, d);

    const float zx = static_cast<float>(zoom * width * 0.1);
    const float zy = static_cast<float>(zoom * height * 0.1);
    view.right = add_rounded(view.right, zx);
    view.top = add_rounded(view.top, zy);
    view.left = sub_rounded(view.left, zx);
    view.bottom = sub_rounded(view.bottom, zy);

    prev_view = view;
}

void recenter_at(double x, double y) {
    if (autopilot_on != 0) {
        return;
    }
    const double width = static_cast<double>(view.right) - static_cast<double>(view.left);
    const double height = static_cast<double>(view.top) - static_cast<double>(view.bottom);
    const double center_x =
        (static_cast<double>(view.right) + static_cast<double>(view.left)) * 0.5;
    const double center_y =
        (static_cast<double>(view.top) + static_cast<double>(view.bottom)) * 0.5;

    const float u = static_cast<float>(x / frame_width);
    const float dx = static_cast<float>(width * (u - 0.5));
    const double new_center_x = center_x + dx; // stays double
    const float v = static_cast<float>(y / frame_height);
    const float dy = static_cast<float>(height * (v - 0.5));
    const double new_center_y = center_y + dy;

    view.right = static_cast<float>(new_center_x + width * 0.5);
    view.left = static_cast<float>(new_center_x - width * 0.5);
    view.top = static_cast<float>(new_center_y + height * 0.5);
    view.bottom = static_cast<float>(new_center_y - height * 0.5);
}

static void flip(int &flag) {
    flag = flag == 0 ? 1 : 0;
}

void toggle_autopilot_request() {
    flip(autopilot_request);
}

void toggle_bailout_request() {
    flip(bailout_request);
}

void toggle_markers_request() {
    flip(markers_request);
}

void request_next_palette() {
    palette_request = 1;
}
