// The `state` line of the headless run.
#include "hosts/headless/headless.h"

#include "shell/shell.h"

#include <cmath>
#include <string>

// Singles with 9 significant digits and doubles with 17 read back exactly;
// JSON has no non-finite numbers, so those are strings.
static void append_number(std::string &out, double value, int digits) {
    if (std::isnan(value)) {
        out += "\"nan\"";
    } else if (std::isinf(value)) {
        out += value > 0 ? "\"inf\"" : "\"-inf\"";
    } else {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        out += text;
    }
}

static void append_float(std::string &out, float value) {
    append_number(out, static_cast<double>(value), 9);
}

static void append_rect(std::string &out, ViewRect rect) {
    out += '[';
    append_float(out, rect.right);
    out += ',';
    append_float(out, rect.left);
    out += ',';
    append_float(out, rect.top);
    out += ',';
    append_float(out, rect.bottom);
    out += ']';
}

static void append_key(std::string &out, const char *key) {
    if (out.size() > 1) {
        out += ',';
    }
    out += '"';
    out += key;
    out += "\":";
}

static void append_int(std::string &out, const char *key, int value) {
    append_key(out, key);
    out += std::to_string(value);
}

void print_state() {
    std::string out = "{";
    append_key(out, "view");
    append_rect(out, view);
    append_key(out, "prev_view");
    append_rect(out, prev_view);
    append_key(out, "target");
    append_rect(out, target);
    append_key(out, "target_stack");
    out += '[';
    for (int i = 0; i < target_depth && i < target_stack_capacity; ++i) {
        if (i > 0) {
            out += ',';
        }
        append_rect(out, target_stack[i]);
    }
    out += ']';
    append_int(out, "target_depth", target_depth);
    append_key(out, "step_x");
    append_number(out, step_x, 17);
    append_key(out, "step_y");
    append_number(out, step_y, 17);
    append_key(out, "last_step_x");
    append_float(out, last_step_x);
    append_key(out, "last_step_y");
    append_float(out, last_step_y);
    append_int(out, "stuck_ticks", stuck_ticks);
    append_int(out, "autopilot_on", autopilot_on);
    append_int(out, "autopilot_request", autopilot_request);
    append_int(out, "circle_bailout", circle_bailout);
    append_int(out, "bailout_request", bailout_request);
    append_int(out, "palette_index", palette_index);
    append_int(out, "palette_request", palette_request);
    append_int(out, "show_markers", show_markers);
    append_int(out, "markers_request", markers_request);
    append_int(out, "show_julia", show_julia);
    append_int(out, "window_width", window_width);
    append_int(out, "window_height", window_height);
    out += '}';
    std::printf("state %s\n", out.c_str());
    flush_standard_output();
}
