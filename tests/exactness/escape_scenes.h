// The views on which the exactness tests compare the vectorised renderers
// with the literal ones, each with the pixel size the kernels use with it.
#pragma once

#include "view/view.h"

#include <string>
#include <vector>

// A view and the pixel size the kernels use with it; degenerate cases set
// the pixel size on their own.
struct Scene {
    ViewRect rect;
    double step_x;
    double step_y;
    std::string name;
};

Scene scene_of(float right, float left, float top, float bottom, const std::string &name);
Scene scene_around(double x, double y, double width, const std::string &name);

// Several hundred seeded views: broad ones, zooms down to a few float
// steps per frame near the boundary, and views of every degenerate kind.
std::vector<Scene> scenes();
