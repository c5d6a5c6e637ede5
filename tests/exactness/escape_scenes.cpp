#include "tests/exactness/escape_scenes.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

Scene scene_of(float right, float left, float top, float bottom, const std::string &name) {
    Scene s;
    s.rect = {right, left, top, bottom};
    s.step_x = (static_cast<double>(right) - static_cast<double>(left)) / frame_width;
    s.step_y = (static_cast<double>(top) - static_cast<double>(bottom)) / frame_height;
    s.name = name;
    return s;
}

Scene scene_around(double x, double y, double width, const std::string &name) {
    const double height = width * 0.75;
    return scene_of(static_cast<float>(x + width / 2), static_cast<float>(x - width / 2),
                    static_cast<float>(y + height / 2), static_cast<float>(y - height / 2), name);
}

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// Every pixel with the same plane point (left, bottom): a pixel size of 0.
Scene scene_at(double x, double y, const std::string &name) {
    Scene s = scene_of(static_cast<float>(x), static_cast<float>(x), static_cast<float>(y),
                       static_cast<float>(y), name);
    s.step_x = 0.0;
    s.step_y = 0.0;
    return s;
}

// Points near the boundary of the set, where orbits are long and varied.
const double boundary_points[][2] = {
    {-0.7436, 0.1318},
    {-0.75, 0.0},
    {0.25, 0.0},
    {-1.25, 0.0},
    {-0.1011, 0.9563},
    {0.2925, 0.0149},
    {-1.7687, 0.0017},
    {-0.1592, -1.0317},
    {0.3602, -0.6413},
    {-0.5251, 0.5259},
    {-1.401155, 0.0},
    {0.001643721, 0.822467633},
    {-0.16070135, 1.0375665},
    {-0.77568377, 0.13646737},
    {-1.9999, 0.0},
    {0.4379, 0.3418},
};

} // namespace

// Several hundred seeded views: broad ones, zooms down to a few float
// steps per frame near the boundary, and views of every degenerate kind.
std::vector<Scene> scenes() {
    std::vector<Scene> list;
    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    list.push_back(scene_of(5.0f, -5.0f, 4.0f, -4.0f, "home"));
    list.push_back(scene_of(-0.1f, -0.2f, 0.05f, -0.05f, "inside"));
    list.push_back(scene_around(-0.7436, 0.1318, 0.003, "boundary"));
    // The tick after a failed discovery at the inside view: edges moved 5%
    // toward home, pixel size from before the move; its Julia parameter lies
    // on the real axis.
    Scene moved = scene_of(0.155f, -0.44f, 0.2475f, -0.2475f, "moved from inside");
    moved.step_x = list[1].step_x;
    moved.step_y = list[1].step_y;
    list.push_back(moved);

    for (int i = 0; i < 150; ++i) {
        const double x = -2.5 + 3.5 * unit(random);
        const double y = -1.5 + 3.0 * unit(random);
        const double width = std::pow(10.0, -6.0 + 7.0 * unit(random));
        list.push_back(scene_around(x, y, width, "broad " + std::to_string(i)));
    }
    for (int i = 0; i < 150; ++i) {
        const double *p = boundary_points[i % 16];
        const double x = p[0] + 1e-4 * (unit(random) - 0.5);
        const double y = p[1] + 1e-4 * (unit(random) - 0.5);
        // From about one float step of the center up to a few hundred.
        const double ulp =
            std::fabs(std::nextafter(static_cast<float>(x), 10.0f) - static_cast<float>(x));
        const double width = ulp * std::pow(10.0, 3.0 * unit(random));
        list.push_back(scene_around(x, y, width, "deep " + std::to_string(i)));
    }

    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float finf = std::numeric_limits<float>::infinity();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    list.push_back(scene_of(0.5f, 0.5f, 0.25f, -0.25f, "zero width"));
    list.push_back(scene_of(0.5f, -1.5f, 0.1f, 0.1f, "zero height"));
    list.push_back(scene_of(-2.0f, 1.0f, -1.0f, 1.0f, "flipped"));
    list.push_back(scene_of(finf, -2.0f, 1.0f, -1.0f, "infinite right"));
    list.push_back(scene_of(1.0f, -finf, 1.0f, -1.0f, "infinite left"));
    list.push_back(scene_of(1.0f, -2.0f, finf, -finf, "infinite top and bottom"));
    list.push_back(scene_of(fnan, -2.0f, 1.0f, -1.0f, "NaN right"));
    list.push_back(scene_of(1.0f, fnan, 1.0f, -1.0f, "NaN left"));
    list.push_back(scene_of(1.0f, -2.0f, fnan, fnan, "NaN top and bottom"));
    list.push_back(scene_of(big, -big, big, -big, "largest floats"));
    list.push_back(scene_of(1e30f, 1e20f, 1e25f, -1e25f, "huge"));
    list.push_back(scene_of(1e19f, -1e19f, 1e19f, -1e19f, "squares overflow single"));
    list.push_back(scene_of(40 * tiny, 0.0f, 30 * tiny, 0.0f, "subnormal"));
    list.push_back(scene_of(1e-20f, -1e-20f, 1e-20f, -1e-20f, "tiny"));

    // Single points, each over a whole frame: worked examples, the edges of
    // the stopping tests and non-finite values.
    const double points[][2] = {
        {0.0, 0.0},  {1.0, 0.0},   {3.0, 0.0},    {-2.0, 0.0},      {-3.0, 0.0},
        {2.0, 0.0},  {0.0, 2.0},   {-2.0, 1e-30}, {0.25, 0.0},      {-0.75, 0.0},
        {-1.0, 0.0}, {0.0, 1.0},   {-0.1, 0.65},  {1e-45, 1e-45},   {-0.0, -0.0},
        {inf, 0.0},  {-inf, 0.0},  {0.0, inf},    {quiet_nan, 0.0}, {0.0, quiet_nan},
        {1e30, 0.0}, {-1e30, 0.0}, {-1e19, 1e19}, {1.9999999, 0.0}, {-1.5, 1.3},
    };
    for (const auto &p : points) {
        char name[64];
        std::snprintf(name, sizeof name, "point %g%+gi", p[0], p[1]);
        list.push_back(scene_at(p[0], p[1], name));
    }
    Scene odd = scene_of(1.0f, -1.0f, 1.0f, -1.0f, "infinite pixel size");
    odd.step_x = inf;
    odd.step_y = -inf;
    list.push_back(odd);
    odd.name = "NaN pixel size";
    odd.step_x = quiet_nan;
    odd.step_y = 0.01;
    list.push_back(odd);
    odd.name = "huge pixel size";
    odd.step_x = 1e300;
    odd.step_y = -1e300;
    list.push_back(odd);
    return list;
}
