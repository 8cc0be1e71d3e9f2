#pragma once

#include <functional>
#include <span>
#include <vector>

namespace galewright::view {

// A point in pixels of the picture being filled (x right, y down).
struct PixelPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Fills closed rings by the even-odd rule, the rule the map's lookups use,
// so holes (lakes, enclaves) stay open: calls span(y, x0, x1) for every run
// of pixels [x0, x1) of row y whose centres lie inside, clipped to a
// width x height picture. The edge list is reused between calls.
class ScanlineFill {
  public:
    void Fill(std::span<const std::vector<PixelPoint>> rings, int width, int height,
              const std::function<void(int, int, int)>& span) {
        Fill(rings, width, 0, height, span);
    }
    // The same for the rows [rowBegin, rowEnd) only.
    void Fill(std::span<const std::vector<PixelPoint>> rings, int width, int rowBegin, int rowEnd,
              const std::function<void(int, int, int)>& span);

  private:
    struct Edge {
        float xTop;   // x at the first row centre the edge crosses
        float slope;  // x change per row
        int firstRow;
        int endRow;  // one past the last row
    };
    std::vector<Edge> _edges;
    std::vector<std::size_t> _active;
    std::vector<float> _crossings;
};

}  // namespace galewright::view
