// A prepared location at another zoom: its orbit copied, its tables made
// for the new pixel size.
#include "deep/deep_prepared.h"
#include "deep/deep_render.h"

DeepPrepared *deep_prepare_zoomed(const DeepPrepared *reference, const std::string &zoom,
                                  std::string *problem) {
    DeepZoom parsed;
    if (!deep_zoom_parse(zoom, &parsed)) {
        *problem = "the zoom is not a decimal above 0: " + zoom;
        return nullptr;
    }
    DeepPrepared *prepared = deep_prepared_copy(reference, true, problem);
    if (prepared == nullptr) {
        return nullptr;
    }
    prepared->location.zoom = zoom;
    return deep_prepare_scale(prepared, problem);
}
