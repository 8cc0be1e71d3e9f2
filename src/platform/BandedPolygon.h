#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace galewright::platform {

// What BandedPolygon needs to know of a point type: its height and the
// even-odd test of one edge, exactly as the plain test over every edge does it.
template <typename Rule>
concept EvenOddRule = requires(typename Rule::Point p) {
    { Rule::Y(p) } -> std::same_as<float>;
    // Whether the edge between a corner and the corner before it flips the
    // answer for the point.
    { Rule::Crosses(p, p, p) } -> std::same_as<bool>;
};

// A polygon prepared for many even-odd tests: its height is cut into bands,
// each listing the edges whose height range reaches it, so that a test looks
// at the few edges of the point's band instead of all of them. It answers as
// the plain test over every edge with the same Rule does, for every point: an
// edge can only flip that answer when the point's height lies in the edge's
// height range, every such edge is listed in the point's band, and each is
// tested by Rule::Crosses itself. Immutable once built, so any thread may ask.
template <EvenOddRule Rule>
class BandedPolygon {
  public:
    using Point = typename Rule::Point;

    // An empty polygon: nothing is inside.
    BandedPolygon() = default;
    // Prepares the polygon given by its corners in order.
    explicit BandedPolygon(std::span<const Point> polygon) { Prepare(polygon); }

    // Prepares another polygon in place of this one, keeping the storage: for
    // an owner that tests a new polygon every pass. Not while another thread
    // tests this one.
    void Prepare(std::span<const Point> polygon) {
        _corners.assign(polygon.begin(), polygon.end());
        _bandStart.clear();
        _edges.clear();
        _minY = 0.0f;
        _bandsPerUnit = 0.0f;
        _bands = 0;
        if (_corners.empty()) return;
        float maxY = Rule::Y(_corners.front());
        _minY = maxY;
        for (const Point& v : _corners) {
            _minY = std::min(_minY, Rule::Y(v));
            maxY = std::max(maxY, Rule::Y(v));
        }
        _bands = static_cast<std::uint32_t>(
            std::clamp<std::size_t>(_corners.size() / kEdgesPerBand, 1, kMaxBands));
        const float height = maxY - _minY;
        _bandsPerUnit = height > 0.0f ? static_cast<float>(_bands) / height : 0.0f;

        // Counted, then placed. BandOf never decreases as y grows, so an edge
        // whose height range holds a point's y is listed in that point's band.
        _bandStart.assign(_bands + 1, 0);
        const auto eachEdge = [this](auto&& visit) {
            for (std::size_t i = 0; i < _corners.size(); ++i) {
                const float a = Rule::Y(_corners[i]);
                const float b = Rule::Y(Previous(i));
                const std::uint32_t low = BandOf(std::min(a, b));
                const std::uint32_t high = BandOf(std::max(a, b));
                for (std::uint32_t band = low; band <= high; ++band) {
                    visit(band, static_cast<std::uint32_t>(i));
                }
            }
        };
        eachEdge([this](std::uint32_t band, std::uint32_t) { ++_bandStart[band + 1]; });
        for (std::uint32_t band = 0; band < _bands; ++band) {
            _bandStart[band + 1] += _bandStart[band];
        }
        _edges.resize(_bandStart[_bands]);
        _next.assign(_bandStart.begin(), _bandStart.end() - 1);
        eachEdge([this](std::uint32_t band, std::uint32_t edge) { _edges[_next[band]++] = edge; });
    }

    // Even-odd test of the point, with the plain test's answer.
    [[nodiscard]] bool Contains(Point point) const {
        if (_corners.empty()) return false;
        const std::uint32_t band = BandOf(Rule::Y(point));
        bool inside = false;
        for (std::uint32_t k = _bandStart[band]; k < _bandStart[band + 1]; ++k) {
            const std::uint32_t i = _edges[k];
            if (Rule::Crosses(_corners[i], Previous(i), point)) inside = !inside;
        }
        return inside;
    }

  private:
    // About two edges a band: the warm-water zones and the forecast's strips
    // have a few dozen corners.
    static constexpr std::size_t kEdgesPerBand = 2;
    static constexpr std::uint32_t kMaxBands = 256;

    // Edge i runs between corner i and the corner before it (the last for i = 0).
    [[nodiscard]] const Point& Previous(std::size_t i) const {
        return _corners[i == 0 ? _corners.size() - 1 : i - 1];
    }

    // The band of a height: the floor of its scaled distance from the
    // bottom, clamped to the bands. A scaled distance from 1 up is truncated,
    // which is its floor there, so no rounding call is made; below 1 (and
    // not a number) it is band 0, from the number of bands up the last band.
    [[nodiscard]] std::uint32_t BandOf(float y) const {
        const float band = (y - _minY) * _bandsPerUnit;
        if (!(band >= 1.0f)) return 0;
        if (band >= static_cast<float>(_bands)) return _bands - 1;
        return static_cast<std::uint32_t>(band);
    }

    std::vector<Point> _corners;
    float _minY = 0.0f;
    float _bandsPerUnit = 0.0f;
    std::uint32_t _bands = 0;
    // The edges of band b are _edges[_bandStart[b]] up to _edges[_bandStart[b + 1]].
    std::vector<std::uint32_t> _bandStart;
    std::vector<std::uint32_t> _edges;
    // Where Prepare places the next edge of each band.
    std::vector<std::uint32_t> _next;
};

}  // namespace galewright::platform
