// A prepared location at another zoom: its orbit copied, its tables made
// for the new pixel size.
#include "deep/deep_prepared.h"
#include "deep/deep_render.h"

#include <new>

DeepPrepared *deep_prepare_zoomed(const DeepPrepared *reference, const std::string &zoom,
                                  std::string *problem) {
    DeepZoom parsed;
    if (!deep_zoom_parse(zoom, &parsed)) {
        *problem = "the zoom is not a decimal above 0: " + zoom;
        return nullptr;
    }
    DeepPrepared *prepared = new (std::nothrow) DeepPrepared;
    if (prepared == nullptr) {
        *problem = "out of memory";
        return nullptr;
    }
    try {
        prepared->location = reference->location;
        prepared->location.zoom = zoom;
        prepared->settings = reference->settings;
        prepared->width = reference->width;
        prepared->height = reference->height;
        prepared->centre_re = reference->centre_re;
        prepared->centre_im = reference->centre_im;
        prepared->orbit = reference->orbit;
    } catch (const std::bad_alloc &) {
        delete prepared;
        *problem = "out of memory for the reference orbit";
        return nullptr;
    }
    return deep_prepare_scale(prepared, problem);
}
