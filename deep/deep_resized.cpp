// A prepared location at another picture size, and the orbit computed for a
// preparation that may be stopped.
#include "deep/deep_prepared.h"
#include "deep/deep_render.h"

#include <new>

namespace {

struct Stoppable {
    const DeepPreparation *how;
    bool stopped;
};

int keep_going(void *context, uint32_t done, uint32_t limit) {
    Stoppable *stoppable = static_cast<Stoppable *>(context);
    if (stoppable->how->keep_going(stoppable->how->context, done, limit) == 0) {
        stoppable->stopped = true;
        return 0;
    }
    return 1;
}

} // namespace

bool deep_orbit_compute(const DeepLocation &location, int precision_bits,
                        const DeepPreparation &how, ReferenceOrbit *orbit, std::string *problem) {
    Stoppable stoppable{&how, false};
    if (reference_orbit_compute(location, precision_bits, orbit,
                                how.keep_going != nullptr ? keep_going : nullptr, &stoppable)) {
        return true;
    }
    *problem = stoppable.stopped ? "" : "out of memory for the reference orbit";
    return false;
}

DeepPrepared *deep_prepared_copy(const DeepPrepared *reference, bool with_orbit,
                                 std::string *problem) {
    DeepPrepared *prepared = new (std::nothrow) DeepPrepared;
    if (prepared == nullptr) {
        *problem = "out of memory";
        return nullptr;
    }
    try {
        prepared->location = reference->location;
        prepared->settings = reference->settings;
        prepared->width = reference->width;
        prepared->height = reference->height;
        prepared->centre_re = reference->centre_re;
        prepared->centre_im = reference->centre_im;
        if (with_orbit) {
            prepared->orbit = reference->orbit;
        }
    } catch (const std::bad_alloc &) {
        delete prepared;
        *problem = "out of memory for the reference orbit";
        return nullptr;
    }
    return prepared;
}

DeepPrepared *deep_prepare_resized(const DeepPrepared *reference, int width, int height,
                                   const DeepPreparation &how, std::string *problem) {
    if (width < 1 || width > how.side_limit || height < 1 || height > how.side_limit) {
        *problem = "the size is not 1 .. " + std::to_string(how.side_limit) + " on each side";
        return nullptr;
    }
    DeepZoom zoom;
    deep_zoom_parse(reference->location.zoom, &zoom);
    const int bits = reference_precision_bits(reference->location, zoom, height);
    const bool shared = bits <= reference->orbit.precision_bits;
    DeepPrepared *prepared = deep_prepared_copy(reference, shared, problem);
    if (prepared == nullptr) {
        return nullptr;
    }
    prepared->width = width;
    prepared->height = height;
    if (!shared && !deep_orbit_compute(prepared->location, bits, how, &prepared->orbit, problem)) {
        delete prepared;
        return nullptr;
    }
    return deep_prepare_scale(prepared, problem);
}
