#include "view/ScanlineFill.h"

#include <algorithm>
#include <cmath>

namespace galewright::view {

void ScanlineFill::Fill(std::span<const std::vector<PixelPoint>> rings, int width, int rowBegin,
                        int rowEnd, const std::function<void(int, int, int)>& span) {
    _edges.clear();
    for (const auto& ring : rings) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            PixelPoint a = ring[i];
            PixelPoint b = ring[(i + 1) % n];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            // Rows whose centre (row + 0.5) lies in [a.y, b.y).
            const int first = std::max(rowBegin, static_cast<int>(std::ceil(a.y - 0.5f)));
            const int end = std::min(rowEnd, static_cast<int>(std::ceil(b.y - 0.5f)));
            if (first >= end) continue;
            const float slope = (b.x - a.x) / (b.y - a.y);
            const float xTop = a.x + (static_cast<float>(first) + 0.5f - a.y) * slope;
            _edges.push_back({xTop, slope, first, end});
        }
    }
    if (_edges.empty()) return;
    std::sort(_edges.begin(), _edges.end(),
              [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
    _active.clear();
    std::size_t next = 0;
    const int lastRow =
        std::max_element(_edges.begin(), _edges.end(), [](const Edge& l, const Edge& r) {
            return l.endRow < r.endRow;
        })->endRow;
    for (int y = _edges.front().firstRow; y < lastRow; ++y) {
        while (next < _edges.size() && _edges[next].firstRow <= y) _active.push_back(next++);
        std::erase_if(_active, [this, y](std::size_t e) { return _edges[e].endRow <= y; });
        _crossings.clear();
        for (const std::size_t e : _active) {
            const Edge& edge = _edges[e];
            _crossings.push_back(edge.xTop + static_cast<float>(y - edge.firstRow) * edge.slope);
        }
        std::sort(_crossings.begin(), _crossings.end());
        for (std::size_t k = 0; k + 1 < _crossings.size(); k += 2) {
            // Pixels whose centre x + 0.5 lies in [left, right).
            const int x0 = std::max(0, static_cast<int>(std::ceil(_crossings[k] - 0.5f)));
            const int x1 = std::min(width, static_cast<int>(std::ceil(_crossings[k + 1] - 0.5f)));
            if (x0 < x1) span(y, x0, x1);
        }
    }
}

}  // namespace galewright::view
