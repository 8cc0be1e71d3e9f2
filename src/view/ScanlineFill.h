#pragma once

#include <cstdint>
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

    // The same rings with smooth edges, for the rows [rowBegin, rowEnd):
    // calls span(y, x0, x1) for every run of pixels of row y wholly inside
    // and edge(y, x, cover) for every pixel the outline passes through, with
    // the share of it inside, 1 to 255 of 256. The share is measured on
    // kSubRows lines across each row, each exactly along its length, so a
    // region smaller than a pixel still gets its share.
    void FillSmooth(std::span<const std::vector<PixelPoint>> rings, int width, int rowBegin,
                    int rowEnd, const std::function<void(int, int, int)>& span,
                    const std::function<void(int, int, std::uint32_t)>& edge);

    // Lines sampled across each pixel row by FillSmooth.
    static constexpr int kSubRows = 2;

  private:
    // The edges of the rings crossing the centres of the lines [lineBegin,
    // lineEnd), each line 1 / linesPerRow of a row high, into _edges, sorted.
    void CollectEdges(std::span<const std::vector<PixelPoint>> rings, int linesPerRow,
                      int lineBegin, int lineEnd);
    // The crossings of line y by the edges active there, sorted, into _crossings.
    void Crossings(int line, std::size_t& next);

    struct Edge {
        float xTop;   // x at the first row centre the edge crosses
        float slope;  // x change per row
        int firstRow;
        int endRow;  // one past the last row
    };
    std::vector<Edge> _edges;
    std::vector<std::size_t> _active;
    std::vector<float> _crossings;
    // FillSmooth's shares of the row's pixels: their partly covered parts,
    // and the start (+) and end (-) of the lines' whole pixels.
    std::vector<float> _cover;
    std::vector<float> _whole;
    // The pixels of the row where a line's run starts or ends.
    std::vector<int> _touched;
};

}  // namespace galewright::view
