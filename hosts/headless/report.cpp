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

static void append_rect(std::string &out, const char *key, ViewRect rect) {
    append_key(out, key);
    append_rect(out, rect);
}

static void append_double(std::string &out, const char *key, double value) {
    append_key(out, key);
    append_number(out, value, 17);
}

static void append_float(std::string &out, const char *key, float value) {
    append_key(out, key);
    append_float(out, value);
}

struct NamedInt {
    const char *key;
    int value;
};

void print_state() {
    std::string out = "{";
    append_rect(out, "view", view);
    append_rect(out, "prev_view", prev_view);
    append_rect(out, "target", target);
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
    append_double(out, "step_x", step_x);
    append_double(out, "step_y", step_y);
    append_float(out, "last_step_x", last_step_x);
    append_float(out, "last_step_y", last_step_y);
    const NamedInt flags[] = {
        {"stuck_ticks", stuck_ticks},
        {"autopilot_on", autopilot_on},
        {"autopilot_request", autopilot_request},
        {"circle_bailout", circle_bailout},
        {"bailout_request", bailout_request},
        {"palette_index", palette_index},
        {"palette_request", palette_request},
        {"show_markers", show_markers},
        {"markers_request", markers_request},
        {"show_julia", show_julia},
        {"window_width", window_width},
        {"window_height", window_height},
    };
    for (const NamedInt &flag : flags) {
        append_int(out, flag.key, flag.value);
    }
    out += '}';
    std::printf("state %s\n", out.c_str());
    flush_standard_output();
}
