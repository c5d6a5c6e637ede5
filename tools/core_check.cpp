// Prints exact checksums of rendered frames and a seeded autopilot trace, so
// that two builds of the core (Linux, and 32-bit Windows run under Wine) can be
// compared line by line: every value is printed as its bits, never rounded.
#include "autopilot/autopilot.h"
#include "render/escape_lanes.h"
#include "render/render.h"
#include "view/random.h"
#include "view/view.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

static uint32_t float_bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

static unsigned long long double_bits(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return static_cast<unsigned long long>(bits);
}

// FNV-1a over 16-bit values, low byte first, independent of the host's layout.
static unsigned long long checksum(const int16_t *values, int count) {
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < count; ++i) {
        const uint16_t v = static_cast<uint16_t>(values[i]);
        hash = (hash ^ (v & 0xffu)) * 1099511628211ull;
        hash = (hash ^ (v >> 8)) * 1099511628211ull;
    }
    return static_cast<unsigned long long>(hash);
}

static void print_rect(const char *name, ViewRect r) {
    std::printf(" %s=%08x,%08x,%08x,%08x", name, static_cast<unsigned>(float_bits(r.right)),
                static_cast<unsigned>(float_bits(r.left)), static_cast<unsigned>(float_bits(r.top)),
                static_cast<unsigned>(float_bits(r.bottom)));
}

static void print_mandel(const char *label) {
    const int pixels = frame_width * frame_height;
    std::printf("%s mandel counts=%016llx rgb=%016llx\n", label,
                checksum(mandel_counts.values, pixels), checksum(mandel_rgb.channels, 3 * pixels));
}

static void print_julia(const char *label) {
    const int pixels = frame_width * frame_height;
    std::printf("%s julia counts=%016llx rgb=%016llx\n", label,
                checksum(julia_counts.values, pixels), checksum(julia_rgb.channels, 3 * pixels));
}

// The view and the pixel size as the autopilot step computes them.
static void set_view(float right, float left, float top, float bottom) {
    view = ViewRect{right, left, top, bottom};
    set_pixel_size(static_cast<float>(static_cast<double>(view.right) - view.left),
                   static_cast<float>(static_cast<double>(view.top) - view.bottom));
}

static void set_view_around(double x, double y, double width) {
    const double half_w = width * 0.5;
    const double half_h = width * 0.375;
    set_view(static_cast<float>(x + half_w), static_cast<float>(x - half_w),
             static_cast<float>(y + half_h), static_cast<float>(y - half_h));
}

struct ViewCase {
    const char *name;
    ViewRect rect;
};

static void check_views() {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const ViewCase cases[] = {
        {"home", home_view},
        {"seahorse", {-0.70f, -0.80f, 0.1875f, 0.1125f}},
        {"inside", {0.1f, -0.1f, 0.075f, -0.075f}},
        {"outside", {40.0f, 30.0f, 7.5f, -0.0f}},
        {"zero_width", {-0.5f, -0.5f, 0.1f, -0.1f}},
        {"zero_height", {0.3f, -0.3f, 0.25f, 0.25f}},
        {"point", {0.25f, 0.25f, 0.0f, 0.0f}},
        {"inverted", {-5.0f, 5.0f, -4.0f, 4.0f}},
        {"inf_left", {1.0f, -inf, 1.0f, -1.0f}},
        {"inf_all", {inf, -inf, inf, -inf}},
        {"nan_right", {nan, -1.0f, 1.0f, -1.0f}},
        {"nan_all", {nan, nan, nan, nan}},
        {"float_max", {big, -big, big, -big}},
        {"tiny", {1e-38f, -1e-38f, 1e-38f, -1e-38f}},
    };
    for (const ViewCase &c : cases) {
        set_view(c.rect.right, c.rect.left, c.rect.top, c.rect.bottom);
        std::printf("view %s", c.name);
        print_rect("v", view);
        std::printf(" step=%016llx,%016llx\n", double_bits(step_x), double_bits(step_y));
        for (int rule = 1; rule >= 0; --rule) {
            circle_bailout = rule;
            char label[64];
            std::snprintf(label, sizeof label, "  %s rule=%d", c.name, rule);
            render_mandel();
            print_mandel(label);
        }
        circle_bailout = 1;
        render_julia();
        print_julia("  ");
    }
}

// Zooms toward the limit of single precision, where neighbouring pixels
// round to the same plane point and the lagged tests decide the picture.
static void check_deep_zooms() {
    const double centers[][2] = {{-0.743643887, 0.131825904}, {-1.7497591, 0.0}, {0.2820, 0.0106}};
    for (const auto &center : centers) {
        for (double width = 1e-2; width > 1e-9; width *= 0.1) {
            set_view_around(center[0], center[1], width);
            std::printf("zoom %.9f,%.9f width=%016llx", center[0], center[1], double_bits(width));
            print_rect("v", view);
            std::printf("\n");
            for (int rule = 1; rule >= 0; --rule) {
                circle_bailout = rule;
                render_mandel();
                print_mandel(rule != 0 ? "  circle" : "  real");
            }
            circle_bailout = 1;
            render_julia();
            print_julia("  ");
        }
    }
}

// Every color scheme through the request step, on both renderers.
static void check_schemes() {
    set_view_around(-0.75, 0.1, 2.5);
    palette_index = 0;
    for (int i = 0; i < 2 * palette_count; ++i) {
        char label[32];
        std::snprintf(label, sizeof label, "scheme %d", palette_index);
        render_mandel();
        print_mandel(label);
        render_julia();
        print_julia(label);
        request_next_palette();
    }
    apply_render_requests();
    palette_index = 0;
}

static void check_markers() {
    set_view_around(-0.75, 0.1, 2.5);
    target = ViewRect{-0.5f, -0.6f, 0.3f, 0.2f};
    target_depth = 0;
    for (int i = 0; i < target_stack_capacity; ++i) {
        const float x = -2.0f + 0.125f * i;
        target_stack[target_depth++] = ViewRect{x + 0.01f, x - 0.01f, 0.05f * i, 0.05f * i - 0.02f};
    }
    show_markers = 1;
    render_mandel();
    print_mandel("markers");
    show_markers = 0;
    target_depth = 0;
}

static void print_tick(int tick) {
    std::printf("tick %d on=%d depth=%d stuck=%d rnd=%08x", tick, autopilot_on, target_depth,
                stuck_ticks, static_cast<unsigned>(random_state));
    print_rect("v", view);
    print_rect("t", target);
    std::printf(" step=%016llx,%016llx", double_bits(step_x), double_bits(step_y));
    const int pixels = frame_width * frame_height;
    std::printf(" m=%016llx", checksum(mandel_rgb.channels, 3 * pixels));
    std::printf(" s=%d,%d,%d\n", palette_index, circle_bailout, show_markers);
}

// Commands a user might give during the run, at fixed ticks, so that the
// trace covers manual navigation, the requests, Julia frames and resets.
static void scripted_command(int tick, int &julia_shown) {
    switch (tick % 97) {
    case 10:
        request_next_palette();
        break;
    case 20:
        toggle_markers_request();
        break;
    case 30:
        julia_shown = julia_shown == 0 ? 1 : 0;
        break;
    case 40:
        toggle_bailout_request();
        break;
    case 50:
        toggle_autopilot_request(); // off: manual navigation acts from the next tick
        break;
    case 52:
        pan_zoom(1, -1, -1);
        break;
    case 53:
        recenter_at(160.0, 180.0);
        break;
    case 54:
        pan_zoom(0, 0, 1);
        break;
    case 60:
        toggle_autopilot_request();
        break;
    case 70:
        julia_shown = julia_shown == 0 ? 1 : 0;
        toggle_bailout_request();
        break;
    case 80:
        toggle_markers_request();
        break;
    case 90:
        home_reset();
        break;
    default:
        break;
    }
}

// The frame tick without its platform half: step, render, and the trace line.
static void run_autopilot(uint32_t seed, int ticks, int with_commands) {
    fix_calendar_time(seed);
    restore_initial_state();
    view_init();
    render_mandel();
    std::printf("autopilot seed=%08x commands=%d\n", static_cast<unsigned>(seed), with_commands);
    int julia_shown = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        if (with_commands != 0) {
            scripted_command(tick, julia_shown);
        }
        engine_tick(julia_shown);
        print_tick(tick);
        if (julia_shown != 0) {
            print_julia("  ");
        }
    }
}

// Zoomed out by hand until the view overflows, then handed to the autopilot:
// the edges turn into NaNs, it never arrives and prints its diagnostics.
static void run_zoomed_out_autopilot() {
    fix_calendar_time(7u);
    view_init();
    render_mandel();
    std::printf("autopilot zoomed out\n");
    autopilot_on = 0;
    int zooms = 0;
    while (std::isfinite(view.right) && zooms < 1000) {
        pan_zoom(0, 0, 1);
        ++zooms;
    }
    pan_zoom(0, 0, 1);
    std::printf("zooms=%d", zooms);
    print_rect("v", view);
    std::printf("\n");
    toggle_autopilot_request();
    for (int tick = 0; tick < 225; ++tick) {
        engine_tick(0);
        print_tick(tick);
    }
}

// The C library's formatting of the values the diagnostics (%.11e) and the
// coordinates report (%f) print: exact decimal expansions of large values,
// rounding of small ones, signed zero and infinities.
static void check_formatting() {
    const double values[] = {0.0,
                             -0.0,
                             1.0 / 3.0,
                             -5.0,
                             0.0000005,
                             0.0000015,
                             2.5e-7,
                             1e12,
                             123456789.123456789,
                             static_cast<double>(3.4e38f),
                             static_cast<double>(std::numeric_limits<float>::max()),
                             1e-300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        std::printf("format %016llx [%f] [%.11e]\n", double_bits(v), v, v);
    }
}

// With --path NAME (generic, sse2, avx2, avx512) every frame is rendered on
// that engine path; the trace must not change. Status 3 when this processor
// or build lacks the path, 2 for any other argument.
int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--path") == 0) {
        int path = -1;
        for (int i = escape_path_generic; i <= escape_path_avx512; ++i) {
            if (std::strcmp(argv[2], escape_path_name(i)) == 0) {
                path = i;
            }
        }
        if (path < 0) {
            std::fprintf(stderr, "core_check: unknown engine path '%s'\n", argv[2]);
            return 2;
        }
        if (!escape_path_force(path)) {
            std::fprintf(stderr, "core_check: the %s engine path is not available here\n", argv[2]);
            return 3;
        }
    } else if (argc != 1) {
        std::fputs("usage: core_check [--path generic|sse2|avx2|avx512]\n", stderr);
        return 2;
    }
    fix_calendar_time(20260101u);
    view_init();
    check_formatting();
    check_views();
    check_deep_zooms();
    check_schemes();
    check_markers();
    run_autopilot(1u, 150, 0);
    run_autopilot(0x5eedu, 200, 1);
    run_autopilot(1767225600u, 120, 1);
    run_zoomed_out_autopilot();
    return 0;
}
