#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace galewright::tools {

// ETOPO5 relief: metres above sea level on a 5' grid of nodes.
struct Relief {
    int width = 0, height = 0;
    double lon0 = 0, dlon = 1, lat0 = 0, dlat = 1;
    std::vector<float> values;

    // The node at column x (wrapping round the globe) and row y (held at the poles).
    [[nodiscard]] float At(int x, int y) const {
        x = ((x % width) + width) % width;
        y = std::clamp(y, 0, height - 1);
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // The grid position (fractional) of a longitude and latitude.
    void Position(double lon, double lat, double& x, double& y) const {
        x = (lon - lon0) / dlon;
        x = std::fmod(std::fmod(x, width) + width, width);
        y = (lat - lat0) / dlat;
    }
    // The node nearest to a longitude and latitude.
    void Cell(double lon, double lat, int& x, int& y) const {
        double fx = 0, fy = 0;
        Position(lon, lat, fx, fy);
        x = static_cast<int>(std::lround(fx)) % width;
        y = static_cast<int>(std::lround(fy));
    }
    // The height of the nearest node.
    [[nodiscard]] float Elevation(double lon, double lat) const {
        int x = 0, y = 0;
        Cell(lon, lat, x, y);
        return At(x, y);
    }
    // The height between the four nodes around a point, mixed by distance.
    [[nodiscard]] double Bilinear(double lon, double lat) const {
        double fx = 0, fy = 0;
        Position(lon, lat, fx, fy);
        const double x0 = std::floor(fx), y0 = std::floor(fy);
        const double tx = fx - x0, ty = fy - y0;
        const int x = static_cast<int>(x0), y = static_cast<int>(y0);
        const double top = At(x, y) * (1 - tx) + At(x + 1, y) * tx;
        const double bottom = At(x, y + 1) * (1 - tx) + At(x + 1, y + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    }
    // The highest of the nine nodes around a point.
    [[nodiscard]] float Max3x3(double lon, double lat) const {
        int x = 0, y = 0;
        Cell(lon, lat, x, y);
        float best = -1e9f;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = std::max(best, At(x + dx, y + dy));
        return best;
    }
};

}  // namespace galewright::tools
