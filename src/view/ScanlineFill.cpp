/*
 * Turns closed rings into horizontal pixel runs, whole pixels only or with a share for those on
 * the outline. CollectEdges lists the edges by first line; the fill then walks down the lines
 * while Crossings keeps the active edges and gives their sorted x values, paired as entry and
 * exit. The smooth fill sums its lines into a row before reporting it. Both fills work in the same
 * member buffers, so a callback must not start another fill on the same object.
 */
#include "view/ScanlineFill.h"

#include <algorithm>
#include <cmath>

namespace galewright::view {

void ScanlineFill::CollectEdges(std::span<const std::vector<PixelPoint>> rings, int linesPerRow,
                                int lineBegin, int lineEnd) {
    _edges.clear();
    const auto scale = static_cast<float>(linesPerRow);
    for (const auto& ring : rings) {
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            PixelPoint a = ring[i];
            PixelPoint b = ring[(i + 1) % n];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            // Lines whose centre (line + 0.5, in lines) lies in [a.y, b.y).
            const float ay = a.y * scale;
            const float by = b.y * scale;
            // Half-open ranges give a vertex shared by two edges to one of them, so crossings stay
            // paired. With 2 lines per row, an edge from y 1.0 to 2.2 has ay 2 and by 4.4, giving
            // first 2 and end 4: centres 2.5 and 3.5 are inside, 4.5 is not.
            const int first = std::max(lineBegin, static_cast<int>(std::ceil(ay - 0.5f)));
            const int end = std::min(lineEnd, static_cast<int>(std::ceil(by - 0.5f)));
            if (first >= end) continue;
            const float slope = (b.x - a.x) / (by - ay);
            // Taken at the centre of first, which the clamp to lineBegin may have moved far down
            // the edge.
            const float xTop = a.x + (static_cast<float>(first) + 0.5f - ay) * slope;
            _edges.push_back({xTop, slope, first, end});
        }
    }
    std::sort(_edges.begin(), _edges.end(),
              [](const Edge& l, const Edge& r) { return l.firstRow < r.firstRow; });
    _active.clear();
}

// Lines must be asked for in ascending order: next only moves forward, and a dropped edge never
// returns. Each x is worked out from xTop, not added up line by line, so skipped lines do no harm.
void ScanlineFill::Crossings(int line, std::size_t& next) {
    while (next < _edges.size() && _edges[next].firstRow <= line) _active.push_back(next++);
    std::erase_if(_active, [this, line](std::size_t e) { return _edges[e].endRow <= line; });
    _crossings.clear();
    for (const std::size_t e : _active) {
        const Edge& edge = _edges[e];
        _crossings.push_back(edge.xTop + static_cast<float>(line - edge.firstRow) * edge.slope);
    }
    std::sort(_crossings.begin(), _crossings.end());
}

void ScanlineFill::Fill(std::span<const std::vector<PixelPoint>> rings, int width, int rowBegin,
                        int rowEnd, const std::function<void(int, int, int)>& span) {
    CollectEdges(rings, 1, rowBegin, rowEnd);
    if (_edges.empty()) return;
    std::size_t next = 0;
    // The edges are sorted by where they start, so the last one need not reach lowest.
    const int lastRow =
        std::max_element(_edges.begin(), _edges.end(), [](const Edge& l, const Edge& r) {
            return l.endRow < r.endRow;
        })->endRow;
    for (int y = _edges.front().firstRow; y < lastRow; ++y) {
        Crossings(y, next);
        for (std::size_t k = 0; k + 1 < _crossings.size(); k += 2) {
            // Pixels whose centre x + 0.5 lies in [left, right).
            const int x0 = std::max(0, static_cast<int>(std::ceil(_crossings[k] - 0.5f)));
            // Crossings 2.3 and 5.5 give x0 = 2 and x1 = 5, pixels 2 to 4; regions sharing that
            // border neither overlap nor leave a gap.
            const int x1 = std::min(width, static_cast<int>(std::ceil(_crossings[k + 1] - 0.5f)));
            if (x0 < x1) span(y, x0, x1);
        }
    }
}

void ScanlineFill::FillSmooth(std::span<const std::vector<PixelPoint>> rings, int width,
                              int rowBegin, int rowEnd,
                              const std::function<void(int, int, int)>& span,
                              const std::function<void(int, int, std::uint32_t)>& edge) {
    if (width <= 0) return;
    CollectEdges(rings, kSubRows, rowBegin * kSubRows, rowEnd * kSubRows);
    if (_edges.empty()) return;
    // The extra slot takes writes at index width, which happen when a run is clamped to the right
    // border.
    _cover.assign(static_cast<std::size_t>(width) + 1, 0.0f);
    _whole.assign(static_cast<std::size_t>(width) + 1, 0.0f);
    constexpr float kLine = 1.0f / static_cast<float>(kSubRows);
    const auto right = static_cast<float>(width);
    std::size_t next = 0;
    const int lastLine =
        std::max_element(_edges.begin(), _edges.end(), [](const Edge& l, const Edge& r) {
            return l.endRow < r.endRow;
        })->endRow;
    // A stretch [x0, x1) of row y whose pixels share one cover: whole pixels
    // join the run, partial ones go one by one.
    int runStart = -1;
    // Must be called left to right without gaps, since an open run is closed at the x0 of the
    // first stretch that is not whole. A share of 0.5 becomes cover 128; 255 and up counts as
    // whole, which also absorbs float sums just short of 1.
    const auto stretch = [&](int y, int x0, int x1, float share) {
        if (x0 >= x1) return;
        const auto cover =
            static_cast<std::uint32_t>(std::clamp(share * 256.0f + 0.5f, 0.0f, 256.0f));
        if (cover >= 255u) {
            if (runStart < 0) runStart = x0;
            return;
        }
        if (runStart >= 0) {
            span(y, runStart, x0);
            runStart = -1;
        }
        if (cover == 0u) return;
        for (int x = x0; x < x1; ++x) edge(y, x, cover);
    };
    int line = _edges.front().firstRow;
    while (line < lastLine) {
        const int y = line / kSubRows;
        _touched.clear();
        for (; line < lastLine && line / kSubRows == y; ++line) {
            Crossings(line, next);
            for (std::size_t k = 0; k + 1 < _crossings.size(); k += 2) {
                const float l = std::clamp(_crossings[k], 0.0f, right);
                const float r = std::clamp(_crossings[k + 1], 0.0f, right);
                if (l >= r) continue;
                // The pixels the run starts and ends in get the part they
                // hold; those between are whole, kept as a start and an end.
                const int a = std::min(static_cast<int>(l), width - 1);
                const int b = static_cast<int>(r);
                const auto ua = static_cast<std::size_t>(a);
                const auto ub = static_cast<std::size_t>(b);
                if (a == b) {
                    _cover[ua] += (r - l) * kLine;
                } else {
                    // With l = 1.25, r = 3.5 and kLine = 0.5, pixel 1 gets 0.375, pixel 2 a whole
                    // 0.5 and pixel 3 0.25, together the run's length 2.25 times 0.5. If b is a +
                    // 1, the two _whole entries cancel out.
                    _cover[ua] += (static_cast<float>(a + 1) - l) * kLine;
                    _whole[ua + 1] += kLine;
                    _whole[ub] -= kLine;
                    _cover[ub] += (r - static_cast<float>(b)) * kLine;
                }
                _touched.push_back(a);
                if (a + 1 < width) _touched.push_back(a + 1);
                if (b < width) _touched.push_back(b);
            }
        }
        // Between the pixels the lines start or end in, the cover stays as
        // it is, so the walk along the row costs only those pixels.
        std::sort(_touched.begin(), _touched.end());
        _touched.erase(std::unique(_touched.begin(), _touched.end()), _touched.end());
        float whole = 0.0f;
        // Nothing left of the first touched pixel is covered, so the walk starts there.
        int after = _touched.empty() ? width : _touched.front();
        for (const int x : _touched) {
            stretch(y, after, x, whole);
            const auto ux = static_cast<std::size_t>(x);
            whole += _whole[ux];
            stretch(y, x, x + 1, whole + _cover[ux]);
            // Cleared as they are read, so the next row starts from zeros without refilling the
            // whole width.
            _whole[ux] = 0.0f;
            _cover[ux] = 0.0f;
            after = x + 1;
        }
        // A run clamped to the right border ends at index width, which is not in _touched, so
        // whole can still be above zero here.
        stretch(y, after, width, whole);
        if (runStart >= 0) {
            span(y, runStart, width);
            runStart = -1;
        }
        _whole[static_cast<std::size_t>(width)] = 0.0f;
        _cover[static_cast<std::size_t>(width)] = 0.0f;
        // Rows no edge crosses between here and the next line are skipped.
        if (line < lastLine && _active.empty() && next < _edges.size()) {
            line = std::max(line, _edges[next].firstRow);
        }
    }
}

}  // namespace galewright::view
