/*
 * Answers whether a point lies in a polygon by testing only the edges near its height. The
 * constructor cuts the polygon's height into equal bands and lists each edge under every band it
 * touches, in one flat array indexed by band starts. Contains picks the point's band and counts
 * crossings there. Both sides rely on BandOf, so an edge and a point at the same height agree on
 * the band.
 */
#include "platform/PolygonBands.h"

#include <algorithm>
#include <cmath>

namespace galewright::platform {

namespace {

// A band holds about two edges; the warm-water zone and its like have a few
// dozen corners.
constexpr std::size_t kEdgesPerBand = 2;
constexpr std::uint32_t kMaxBands = 256;

}  // namespace

PolygonBands::PolygonBands(std::span<const Vector2> polygon)
    : _corners(polygon.begin(), polygon.end()) {
    if (_corners.empty()) return;
    float maxY = _corners.front().y;
    _minY = maxY;
    for (const Vector2& v : _corners) {
        _minY = std::min(_minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // 3 corners give 1 band, 40 give 20, and 512 or more give 256.
    _bands = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(_corners.size() / kEdgesPerBand, 1, kMaxBands));
    const float height = maxY - _minY;
    // A flat polygon gets a factor of 0, which puts everything in band 0 instead of dividing by
    // zero.
    _bandsPerUnit = height > 0.0f ? static_cast<float>(_bands) / height : 0.0f;

    // Counted, then placed. BandOf never decreases as y grows, so an edge
    // whose height range holds a point's y is listed in that point's band.
    _bandStart.assign(_bands + 1, 0);
    const auto eachEdge = [this](auto&& visit) {
        for (std::size_t i = 0; i < _corners.size(); ++i) {
            const Vector2 a = _corners[i];
            const Vector2 b = _corners[i == 0 ? _corners.size() - 1 : i - 1];
            const std::uint32_t low = BandOf(std::min(a.y, b.y));
            const std::uint32_t high = BandOf(std::max(a.y, b.y));
            for (std::uint32_t band = low; band <= high; ++band) {
                visit(band, static_cast<std::uint32_t>(i));
            }
        }
    };
    eachEdge([this](std::uint32_t band, std::uint32_t) { ++_bandStart[band + 1]; });
    // Running sums turn counts into starts: counts 2 and 1 go from 0, 2, 1 to 0, 2, 3, the last
    // being the list's total length.
    for (std::uint32_t band = 0; band < _bands; ++band) _bandStart[band + 1] += _bandStart[band];
    _edges.resize(_bandStart[_bands]);
    std::vector<std::uint32_t> next(_bandStart.begin(), _bandStart.end() - 1);
    eachEdge(
        [this, &next](std::uint32_t band, std::uint32_t edge) { _edges[next[band]++] = edge; });
}

std::uint32_t PolygonBands::BandOf(float y) const {
    const float band = std::floor((y - _minY) * _bandsPerUnit);
    // Written negated so that NaN also lands in band 0.
    if (!(band > 0.0f)) return 0;
    return std::min(static_cast<std::uint32_t>(band), _bands - 1);
}

bool PolygonBands::Contains(Vector2 point) const {
    if (_corners.empty()) return false;
    const std::uint32_t band = BandOf(point.y);
    bool inside = false;
    for (std::uint32_t k = _bandStart[band]; k < _bandStart[band + 1]; ++k) {
        const std::uint32_t i = _edges[k];
        const Vector2 a = _corners[i];
        const Vector2 b = _corners[i == 0 ? _corners.size() - 1 : i - 1];
        // IsPointInPolygon's test, term for term.
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace galewright::platform
