// zephyrquill-deep render: a deep location rendered by perturbation to a
// picture and/or its counts. The engine is deep/; this is the command line.
#include "bands/pool_task_runner.h"
#include "bands/large_render.h"
#include "deep/deep_band_renderer.h"
#include "deep/deep_render.h"
#include "files/unfinished_files.h"
#include "hosts/common/terminal_progress.h"
#include "hosts/common/threads_option.h"
#include "hosts/deep-cli/deep_commands.h"
#include "hosts/deep-cli/deep_files.h"
#include "hosts/deep-cli/deep_picture.h"
#include "hosts/deep-cli/media_program.h"
#include "hosts/deep-cli/picture_size.h"

#include "zq_version.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct RenderOptions {
    DeepLocation location;
    bool re_given = false, im_given = false, zoom_given = false, iterations_given = false;
    const char *location_file = nullptr;
    int width = 0;
    int height = 0;
    const char *out = nullptr;
    const char *counts = nullptr;
    Colouring colouring{};
    DeepSettings settings;
    int supersample = 1;
};

RenderOptions &options_of(void *context) {
    return *static_cast<RenderOptions *>(context);
}

const char *take_re(const char *value, void *context) {
    options_of(context).location.re = value;
    options_of(context).re_given = true;
    return deep_decimal_valid(value) ? nullptr : "not a decimal";
}

const char *take_im(const char *value, void *context) {
    options_of(context).location.im = value;
    options_of(context).im_given = true;
    return deep_decimal_valid(value) ? nullptr : "not a decimal";
}

const char *take_zoom(const char *value, void *context) {
    DeepZoom zoom;
    options_of(context).location.zoom = value;
    options_of(context).zoom_given = true;
    return !deep_decimal_valid(value)       ? "not a decimal"
           : !deep_zoom_parse(value, &zoom) ? "the zoom is above 0"
                                            : nullptr;
}

const char *take_iterations(const char *value, void *context) {
    options_of(context).iterations_given = true;
    return deep_iterations_parse(value, &options_of(context).location.iterations)
               ? nullptr
               : "the iteration limit is a whole number 1 .. 100000000";
}

const char *take_size(const char *value, void *context) {
    RenderOptions &chosen = options_of(context);
    return deep_picture_size_parse(value, &chosen.width, &chosen.height)
               ? nullptr
               : "the size is WxH, each 1 .. 16384 (1024x768)";
}

const char *take_colouring(const char *value, void *context) {
    return deep_colouring_named(value, &options_of(context).colouring)
               ? nullptr
               : "the colourings are rainbow, grey";
}

const char *take_supersample(const char *value, void *context) {
    return deep_supersample_parse(value, &options_of(context).supersample)
               ? nullptr
               : "the supersampling is a whole number 1 .. 4";
}

const char *take_no_tables(const char *, void *context) {
    options_of(context).settings.tables = false;
    return nullptr;
}

const char *take_no_interior(const char *, void *context) {
    options_of(context).settings.interior = false;
    return nullptr;
}

const char *take_verify(const char *, void *context) {
    options_of(context).settings.direct_fallback = true;
    return nullptr;
}

const char *take_numbers(const char *value, void *context) {
    DeepNumbers &numbers = options_of(context).settings.numbers;
    if (std::strcmp(value, "auto") == 0) {
        numbers = DeepNumbers::automatic;
    } else if (std::strcmp(value, "double") == 0) {
        numbers = DeepNumbers::doubles;
    } else if (std::strcmp(value, "floatexp") == 0) {
        numbers = DeepNumbers::floatexp;
    } else {
        return "auto, double or floatexp";
    }
    return nullptr;
}

int refuse(const std::string &what) {
    std::fprintf(stderr, "zephyrquill-deep render: %s\n", what.c_str());
    return 2;
}

int render_command(int argc, char **argv) {
    RenderOptions chosen;
    const CommandLineOption options[] = {
        {"--re", 0, "RE", "the centre's real part (a decimal of any length)", take_re},
        {"--im", 0, "IM", "the centre's imaginary part", take_im},
        {"--zoom", 0, "ZOOM", "the zoom: the picture's height spans 4/ZOOM", take_zoom},
        {"--iterations", 0, "N", "the iteration limit (1 .. 100000000)", take_iterations},
        {"--location", 0, "FILE", "the location from FILE (TOML, .kfr, or a PNG this wrote)",
         take_value<RenderOptions, &RenderOptions::location_file>},
        {"--size", 0, "WxH", "the picture's size in pixels (each 1 .. 16384)", take_size},
        {"--out", 0, "FILE", "the picture: FILE.png or FILE.ppm",
         take_value<RenderOptions, &RenderOptions::out>},
        {"--counts", 0, "FILE", "the counts: W x H little-endian uint32, rows top first",
         take_value<RenderOptions, &RenderOptions::counts>},
        threads_option,
        {"--colouring", 0, "NAME", "the picture's colouring: rainbow (default) or grey",
         take_colouring},
        {"--supersample", 0, "K",
         "anti-aliasing: each pixel the mean of K x K samples (1 .. 4; default 1)",
         take_supersample},
        {"--no-tables", 0, nullptr, "without the bilinear approximation (the same counts, slower)",
         take_no_tables},
        {"--no-interior", 0, nullptr,
         "without interior detection (the same counts; pixels inside cost every iteration)",
         take_no_interior},
        {"--verify", 0, nullptr,
         "pixels whose error bound grows too large are iterated directly (slower)", take_verify},
        {"--numbers", 0, "TYPE", "the deltas' numbers: auto (default), double or floatexp",
         take_numbers},
    };
    const ProgramUsage usage = {
        "zephyrquill-deep render", ZQ_VERSION,
        "(--re RE --im IM --zoom ZOOM --iterations N | --location FILE) --size WxH "
        "[OPTION]...",
        "Renders a deep location of the Mandelbrot set; see zephyrquill-deep(1)."};
    const int answered = answer_command_line(usage, options, &chosen, argc, argv);
    if (answered >= 0) {
        return answered;
    }
    std::string problem;
    if (chosen.location_file != nullptr) {
        if (chosen.re_given || chosen.im_given || chosen.zoom_given || chosen.iterations_given) {
            return refuse("--location comes instead of --re, --im, --zoom and --iterations");
        }
        if (!read_location_file(chosen.location_file, &chosen.location, &problem)) {
            return refuse(std::string("cannot read the location file ") + chosen.location_file +
                          ": " + problem);
        }
    } else if (!chosen.re_given || !chosen.im_given || !chosen.zoom_given ||
               !chosen.iterations_given) {
        return refuse("the location needs --re, --im, --zoom and --iterations, or --location FILE");
    }
    if (chosen.width == 0) {
        return refuse("the picture needs --size WxH");
    }
    if (chosen.out == nullptr && chosen.counts == nullptr) {
        return refuse("nothing to write: give --out FILE, --counts FILE or both");
    }
    if (chosen.supersample > 1 && chosen.counts != nullptr) {
        return refuse("--counts goes with no supersampling: the counts are of the pixels' centres");
    }
    for (const char *path : {chosen.out, chosen.counts}) {
        if (path != nullptr && !output_creatable(path, &problem)) {
            return refuse(std::string("cannot create ") + path + ": " + problem);
        }
    }
    if (chosen.colouring.colour == nullptr) {
        deep_colouring_named("rainbow", &chosen.colouring);
    }
    DeepPictureOrder order;
    order.location = chosen.location;
    order.width = chosen.width;
    order.height = chosen.height;
    order.supersample = chosen.supersample;
    order.colouring = chosen.colouring;
    order.settings = chosen.settings;
    RenderControl control;
    TerminalProgress progress = {"rendering", -1};
    show_progress_on_terminal(&control, &progress);
    std::vector<unsigned char> rgb;
    std::vector<uint32_t> counts;
    if (render_whole_deep_picture(large_picture_pool(), order, &control, &rgb,
                                  chosen.counts != nullptr ? &counts : nullptr,
                                  &problem) != LargeRenderResult::done) {
        return refuse(problem);
    }
    if (chosen.counts != nullptr &&
        !write_counts_file(chosen.counts, counts.data(), chosen.width, chosen.height, &problem)) {
        return refuse(std::string("cannot write ") + chosen.counts + ": " + problem);
    }
    // The picture is deflated on the pool, idle once the bands are done.
    BandPool *pool = large_picture_pool();
    const TaskRunner runner = pool_task_runner(pool);
    if (chosen.out != nullptr &&
        !write_picture_file(chosen.out, rgb.data(), chosen.width, chosen.height, chosen.location,
                            &problem, pool != nullptr ? &runner : nullptr)) {
        return refuse(std::string("cannot write ") + chosen.out + ": " + problem);
    }
    return 0;
}

const char usage[] = "usage: zephyrquill-deep [--seed N [--steps K]] [--poster WxH] "
                     "[--supersample K] [FILE]\n"
                     "       zephyrquill-deep render [OPTION]...\n"
                     "       zephyrquill-deep fly [OPTION]...\n"
                     "       zephyrquill-deep video [OPTION]...\n"
                     "Deep zooms of the Mandelbrot set by perturbation; see zephyrquill-deep(1).\n"
                     "\n"
                     "  (none)   the window, at the whole set or at FILE's location\n"
                     "           (a location file or a PNG it saved); F1 shows its keys;\n"
                     "           --seed N flies the autopilot from the start, as fly --seed N\n"
                     "  render   a location to a picture and its counts (render --help)\n"
                     "  fly      the autopilot without a window, to a location file (fly --help)\n"
                     "  video    a zoom from the whole set to a location (video --help)\n";

} // namespace

int main(int argc, char **argv) {
    // A signal removes the picture not yet written whole; before any thread.
    remove_unfinished_files_on_signals();
    if (argc >= 2 && std::strcmp(argv[1], "render") == 0) {
        return render_command(argc - 1, argv + 1);
    }
    if (argc >= 2 && std::strcmp(argv[1], "fly") == 0) {
        return fly_command(argc - 1, argv + 1);
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0)) {
        std::printf("zephyrquill-deep %s\n", ZQ_VERSION);
        return 0;
    }
    // video, no command, a file to open, or the window's options.
    return run_media_program(argc, argv);
}
