// Preparing a location and rendering its bands.
#include "deep/deep_render.h"

#include "bands/band_pool.h"
#include "deep/deep_prepared.h"
#include "deep/direct_pixel.h"
#include "deep/perturbation.h"
#include "deep/pixel_lanes.h"

#include <atomic>
#include <cmath>
#include <mpfr.h>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

namespace {

// Deltas below 2^-960 leave too little of double's range for the squares
// and products of a step.
constexpr double double_delta_limit_log2 = -960.0;

FloatExp pixel_size(const std::string &zoom_text, int height) {
    mpfr_t p;
    mpfr_init2(p, 64);
    mpfr_set_str(p, zoom_text.c_str(), 10, MPFR_RNDN);
    mpfr_mul_ui(p, p, static_cast<unsigned long>(height), MPFR_RNDN);
    mpfr_ui_div(p, 4, p, MPFR_RNDN);
    long exponent = 0;
    const double m = mpfr_get_d_2exp(&exponent, p, MPFR_RNDN);
    mpfr_clear(p);
    return floatexp_normal(m, exponent);
}

// A row on the lanes: what they hand back is finished here, or goes on in
// the scalar loop from where the lane left it; as in render_rows, a pixel
// the screen doubts is checked by the bound, and one the bound doubts is
// iterated directly.
struct LaneRow {
    const DeepPrepared *prepared;
    DeepPixelInputs<double> in;
    bool screened;
    const double *dcr;
    const double *dci;
    const double *dc_abs;
    const double *screen_step;
    int width;
    int y;
    double pixel;
    uint32_t *counts;
    float *smooth;
};

void lane_exit(void *context, const DeepLaneExit *exit) {
    LaneRow &row = *static_cast<LaneRow *>(context);
    const int x = exit->pixel;
    const double ox = x + 0.5 - 0.5 * row.width;
    row.in.c_re = row.prepared->centre_re + ox * row.pixel;
    row.in.dc_abs = row.dc_abs[x];
    row.in.screen_step = row.screen_step[x];
    DeepPixel pixel;
    if (exit->finished != 0) {
        pixel.count = exit->count;
        pixel.smooth = exit->count == 0 ? 0.0f
                                        : deep_smooth_value(exit->count, exit->zr, exit->zi,
                                                            row.in.c_re, row.in.c_im);
        pixel.uncertain = exit->doubtful != 0;
    } else {
        DeepPixelState<double> state;
        state.dzr = exit->dzr;
        state.dzi = exit->dzi;
        state.m = exit->m;
        state.k = exit->k;
        state.ball.active = exit->ball_active != 0;
        state.ball.w0r = exit->w0r;
        state.ball.w0i = exit->w0i;
        state.ball.w0_error = exit->w0_error;
        state.ball.rho = exit->rho;
        state.ball.best = exit->best;
        state.ball.z_abs = exit->z_abs;
        state.ball.r = exit->r;
        state.screen = exit->screen;
        state.z2_before = exit->z2_before;
        pixel =
            row.screened
                ? deep_pixel_from<double, DeepCheck::screen>(row.in, row.dcr[x], row.dci[x], state)
                : deep_pixel_from<double, DeepCheck::none>(row.in, row.dcr[x], row.dci[x], state);
    }
    if (pixel.uncertain && row.screened) {
        pixel = deep_pixel<double, DeepCheck::bound>(row.in, row.dcr[x], row.dci[x]);
    }
    if (pixel.uncertain) {
        pixel = deep_direct_pixel(*row.prepared, x, row.y);
    }
    row.counts[x] = pixel.count;
    if (row.smooth != nullptr) {
        row.smooth[x] = pixel.smooth;
    }
}

// The double pixels of a band on the lanes, a row at a time (not with
// direct_fallback, where every pixel keeps the bound from the start).
void render_rows_on_lanes(const DeepPrepared &prepared, int path, const DeepJob &job) {
    DeepLaneInputs lanes =
        bla_lanes_inputs(prepared.orbit, prepared.table_lanes, prepared.settings.tables,
                         prepared.location.iterations, prepared.settings.interior);
    LaneRow row;
    row.prepared = &prepared;
    row.in.orbit = &prepared.orbit;
    row.in.table = prepared.settings.tables ? &prepared.table_double : nullptr;
    row.in.limit = prepared.location.iterations;
    row.in.interior = prepared.settings.interior;
    const double p = deep_to_double(prepared.pixel);
    row.pixel = p;
    row.width = job.width;
    row.screened = !(p < std::exp2(double_delta_limit_log2));
    row.in.screen_scale = 0x1p52 / p;
    row.in.strict = false;
    lanes.screen_scale = row.in.screen_scale;
    const size_t width = static_cast<size_t>(job.width);
    std::vector<double> values(width * 4);
    double *const dcr = values.data();
    double *const dci = dcr + width;
    double *const dc_abs = dci + width;
    double *const screen_step = dc_abs + width;
    row.dcr = dcr;
    row.dci = dci;
    row.dc_abs = dc_abs;
    row.screen_step = screen_step;
    for (int r = 0; r < job.row_count; ++r) {
        const int y = job.first_row + r;
        row.y = y;
        const double oy = -(y + 0.5 - 0.5 * job.height);
        row.in.c_im = prepared.centre_im + oy * p;
        for (int x = 0; x < job.width; ++x) {
            const double ox = x + 0.5 - 0.5 * job.width;
            dcr[x] = p * ox;
            dci[x] = p * oy;
            dc_abs[x] = p * std::sqrt(ox * ox + oy * oy);
            screen_step[x] = p * (ox * ox + oy * oy) * 0x1p-50;
        }
        row.counts = job.counts + static_cast<size_t>(r) * width;
        row.smooth = job.smooth != nullptr ? job.smooth + static_cast<size_t>(r) * width : nullptr;
        const DeepLanePixels pixels{
            job.width, dcr, dci, dc_abs, row.screened ? screen_step : nullptr, lane_exit, &row};
        deep_lanes_run(path, &lanes, &pixels);
    }
}

template <class T>
void render_rows(const DeepPrepared &prepared, const BlaTable<T> &table, const DeepJob &job) {
    DeepPixelInputs<T> in;
    in.orbit = &prepared.orbit;
    in.table = prepared.settings.tables ? &table : nullptr;
    in.limit = prepared.location.iterations;
    in.interior = prepared.settings.interior;
    T p;
    if constexpr (std::is_same<T, double>::value) {
        p = deep_to_double(prepared.pixel);
    } else {
        p = prepared.pixel;
    }
    const double pixel_double = deep_to_double(prepared.pixel);
    // The direct fallback in double's range only (whichever number type the
    // deltas use): beyond it the direct iterations cost thousands of bits a
    // step. Every pixel is screened there, and those the screen doubts are
    // checked by the bound; with direct_fallback every pixel keeps the bound.
    const bool checked = !(pixel_double < std::exp2(double_delta_limit_log2));
    const bool careful = prepared.settings.direct_fallback && checked;
    in.screen_scale = 0x1p52 / pixel_double;
    in.strict = careful;
    for (int row = 0; row < job.row_count; ++row) {
        const int y = job.first_row + row;
        const double oy = -(y + 0.5 - 0.5 * job.height);
        const T dci = p * oy;
        in.c_im = prepared.centre_im + oy * pixel_double;
        for (int x = 0; x < job.width; ++x) {
            const double ox = x + 0.5 - 0.5 * job.width;
            in.c_re = prepared.centre_re + ox * pixel_double;
            in.dc_abs = p * std::sqrt(ox * ox + oy * oy);
            in.screen_step = pixel_double * (ox * ox + oy * oy) * 0x1p-50;
            DeepPixel pixel = careful   ? deep_pixel<T, DeepCheck::bound>(in, p * ox, dci)
                              : checked ? deep_pixel<T, DeepCheck::screen>(in, p * ox, dci)
                                        : deep_pixel<T, DeepCheck::none>(in, p * ox, dci);
            if (pixel.uncertain && checked && !careful) {
                pixel = deep_pixel<T, DeepCheck::bound>(in, p * ox, dci);
            }
            if (pixel.uncertain) {
                pixel = deep_direct_pixel(prepared, x, y);
            }
            const size_t at = static_cast<size_t>(row) * job.width + x;
            job.counts[at] = pixel.count;
            if (job.smooth != nullptr) {
                job.smooth[at] = pixel.smooth;
            }
        }
    }
}

bool prepare_scale_tables(DeepPrepared *prepared, std::string *problem) {
    const int width = prepared->width;
    const int height = prepared->height;
    const DeepSettings &settings = prepared->settings;
    prepared->pixel = pixel_size(prepared->location.zoom, height);
    const double pixel_log2 =
        static_cast<double>(prepared->pixel.e) + std::log2(std::fabs(prepared->pixel.m));
    prepared->floatexp =
        settings.numbers == DeepNumbers::floatexp ||
        (settings.numbers == DeepNumbers::automatic && pixel_log2 < double_delta_limit_log2);
    if (settings.tables) {
        // The farthest pixel centre from the picture's centre.
        const double half_diagonal = 0.5 * std::sqrt(static_cast<double>(width) * width +
                                                     static_cast<double>(height) * height);
        const FloatExp dc_max = prepared->pixel * half_diagonal;
        const bool built =
            prepared->floatexp
                ? bla_table_build<FloatExp>(prepared->orbit, dc_max, &prepared->table_floatexp)
                : bla_table_build<double>(prepared->orbit, floatexp_to_double(dc_max),
                                          &prepared->table_double);
        if (!built) {
            *problem = "out of memory for the approximation tables";
            return false;
        }
    }
    // The lanes' copies only where the lanes will read them.
    const bool lanes = !prepared->floatexp && !settings.direct_fallback &&
                       deep_lane_path_current() != deep_lane_path_scalar;
    if (lanes &&
        !bla_lanes_build(prepared->orbit, settings.tables ? &prepared->table_double : nullptr,
                         &prepared->table_lanes)) {
        *problem = "out of memory for the approximation tables";
        return false;
    }
    return true;
}

} // namespace

DeepPrepared *deep_prepare_scale(DeepPrepared *prepared, std::string *problem) {
    if (!prepare_scale_tables(prepared, problem)) {
        delete prepared;
        return nullptr;
    }
    return prepared;
}

DeepPrepared *deep_prepare(const DeepLocation &location, int width, int height,
                           const DeepSettings &settings, std::string *problem) {
    return deep_prepare_with(location, width, height, settings, DeepPreparation(), problem);
}

DeepPrepared *deep_prepare_with(const DeepLocation &location, int width, int height,
                                const DeepSettings &settings, const DeepPreparation &how,
                                std::string *problem) {
    const std::string wrong = deep_location_problem(location);
    if (!wrong.empty()) {
        *problem = wrong;
        return nullptr;
    }
    const int side = how.side_limit;
    if (width < 1 || width > side || height < 1 || height > side) {
        *problem = "the size is not 1 .. " + std::to_string(side) + " on each side";
        return nullptr;
    }
    DeepZoom zoom;
    deep_zoom_parse(location.zoom, &zoom);
    DeepPrepared *prepared = new (std::nothrow) DeepPrepared;
    if (prepared == nullptr) {
        *problem = "out of memory";
        return nullptr;
    }
    prepared->location = location;
    prepared->settings = settings;
    prepared->width = width;
    prepared->height = height;
    prepared->centre_re = std::strtod(location.re.c_str(), nullptr);
    prepared->centre_im = std::strtod(location.im.c_str(), nullptr);
    if (!deep_orbit_compute(location, reference_precision_bits(location, zoom, height), how,
                            &prepared->orbit, problem)) {
        delete prepared;
        return nullptr;
    }
    return deep_prepare_scale(prepared, problem);
}

void deep_release(DeepPrepared *prepared) {
    delete prepared;
}

DeepPreparedInfo deep_prepared_info(const DeepPrepared *prepared) {
    DeepPreparedInfo info;
    info.precision_bits = prepared->orbit.precision_bits;
    info.orbit_length = prepared->orbit.length();
    info.floatexp = prepared->floatexp;
    info.table_bytes = prepared->floatexp ? bla_table_bytes(prepared->table_floatexp)
                                          : bla_table_bytes(prepared->table_double) +
                                                bla_lanes_bytes(prepared->table_lanes);
    info.orbit_bytes =
        prepared->orbit.re.capacity() * sizeof(double) * 2 +
        prepared->orbit.tiny_index.size() * (sizeof(uint32_t) + 2 * sizeof(FloatExp));
    return info;
}

void deep_render_job(const DeepJob *job) {
    const DeepPrepared &prepared = *job->prepared;
    if (prepared.floatexp) {
        render_rows<FloatExp>(prepared, prepared.table_floatexp, *job);
    } else if (const int path = deep_lane_path_current(); path != deep_lane_path_scalar &&
                                                          !prepared.settings.direct_fallback &&
                                                          prepared.table_lanes.built) {
        render_rows_on_lanes(prepared, path, *job);
    } else {
        render_rows<double>(prepared, prepared.table_double, *job);
    }
}

namespace {

struct WholeRender {
    const DeepPrepared *prepared;
    uint32_t *counts;
    float *smooth;
    DeepProgress progress;
    void *context;
    std::atomic<int> rows_done{0};
    std::atomic<bool> cancelled{false};
    std::mutex progress_lock;
};

// One row a task: the pool hands rows out one at a time, so a slow row
// (inside the set, say) never holds up a whole band of others.
void render_row(void *context, int row) {
    WholeRender *whole = static_cast<WholeRender *>(context);
    if (whole->cancelled.load()) {
        return;
    }
    const DeepPrepared &prepared = *whole->prepared;
    const size_t at = static_cast<size_t>(row) * prepared.width;
    DeepJob job{&prepared,
                prepared.width,
                prepared.height,
                row,
                1,
                whole->counts + at,
                whole->smooth != nullptr ? whole->smooth + at : nullptr};
    deep_render_job(&job);
    const int done = whole->rows_done.fetch_add(1) + 1;
    if (whole->progress != nullptr) {
        std::lock_guard<std::mutex> hold(whole->progress_lock);
        if (!whole->progress(whole->context, done, prepared.height)) {
            whole->cancelled.store(true);
        }
    }
}

} // namespace

int deep_render(const DeepPrepared *prepared, BandPool *pool, uint32_t *counts, float *smooth,
                DeepProgress progress, void *context) {
    WholeRender whole;
    whole.prepared = prepared;
    whole.counts = counts;
    whole.smooth = smooth;
    whole.progress = progress;
    whole.context = context;
    if (pool != nullptr) {
        band_pool_run(pool, prepared->height, render_row, &whole);
    } else {
        for (int row = 0; row < prepared->height; ++row) {
            render_row(&whole, row);
        }
    }
    return whole.cancelled.load() ? 0 : 1;
}
