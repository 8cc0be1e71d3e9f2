/*
 * Speeds up repeated point-in-polygon tests by cutting the polygon's height into equal bands and
 * listing, for each, the edges that reach into it. The constructor builds the lists in one flat
 * array, and Contains then tests just the edges of the point's band. Edges and points must both be
 * placed by BandOf, or a crossing could be missed.
 */
#include "map/BandedPolygon.h"

#include <algorithm>
#include <cmath>

namespace galewright::map {

namespace {

// About two edges a band for the forecast's long thin strips.
constexpr std::size_t kEdgesPerBand = 2;
constexpr std::uint32_t kMaxBands = 256;

}  // namespace

BandedPolygon::BandedPolygon(std::span<const Position2> polygon)
    : _vertices(polygon.begin(), polygon.end()) {
    if (_vertices.empty()) return;
    float maxY = _vertices.front().Y;
    _minY = maxY;
    for (const Position2& v : _vertices) {
        _minY = std::min(_minY, v.Y);
        maxY = std::max(maxY, v.Y);
    }
    // 40 vertices give 20 bands; fewer than 4 give one, and 512 or more give 256.
    _bands = static_cast<std::uint32_t>(
        std::clamp<std::size_t>(_vertices.size() / kEdgesPerBand, 1, kMaxBands));
    const float height = maxY - _minY;
    // A flat polygon gets a scale of 0, which avoids dividing by zero and puts every edge in band
    // 0.
    _bandsPerUnit = height > 0.0f ? static_cast<float>(_bands) / height : 0.0f;

    // Counted, then placed, each band's edges in vertex order. BandOf never
    // decreases as y grows, so an edge whose height range holds a point's y
    // is listed in that point's band.
    _bandStart.assign(_bands + 1, 0);
    const auto eachEdge = [this](auto&& visit) {
        for (std::size_t i = 0; i < _vertices.size(); ++i) {
            const Position2 previous = _vertices[i == 0 ? _vertices.size() - 1 : i - 1];
            const Position2 current = _vertices[i];
            const std::uint32_t low = BandOf(std::min(previous.Y, current.Y));
            const std::uint32_t high = BandOf(std::max(previous.Y, current.Y));
            for (std::uint32_t b = low; b <= high; ++b) visit(b, static_cast<std::uint32_t>(i));
        }
    };
    // Counting one slot ahead lets the running sum turn counts into starts: counts 2, 1, 3 become
    // 0, 2, 3, 6, so band 1 owns _edges[2] alone.
    eachEdge([this](std::uint32_t band, std::uint32_t) { ++_bandStart[band + 1]; });
    for (std::uint32_t b = 0; b < _bands; ++b) _bandStart[b + 1] += _bandStart[b];
    _edges.resize(_bandStart[_bands]);
    // This copy of the starts advances as edges are placed; _bandStart itself must stay intact for
    // Contains.
    std::vector<std::uint32_t> next(_bandStart.begin(), _bandStart.end() - 1);
    eachEdge(
        [this, &next](std::uint32_t band, std::uint32_t edge) { _edges[next[band]++] = edge; });
}

std::uint32_t BandedPolygon::BandOf(float y) const {
    const float band = std::floor((y - _minY) * _bandsPerUnit);
    // The negated test sends NaN to band 0 as well, along with heights below the polygon.
    if (!(band > 0.0f)) return 0;
    // The topmost vertex scales to about _bands, one past the last index, so it is held to the
    // last band.
    return std::min(static_cast<std::uint32_t>(band), _bands - 1);
}

bool BandedPolygon::Contains(Position2 point) const {
    if (_vertices.empty()) return false;
    const std::uint32_t band = BandOf(point.Y);
    bool inside = false;
    // A point above or below the polygon reads an end band, where no edge straddles its height, so
    // the answer stays false.
    for (std::uint32_t k = _bandStart[band]; k < _bandStart[band + 1]; ++k) {
        const std::uint32_t i = _edges[k];
        const Position2 previous = _vertices[i == 0 ? _vertices.size() - 1 : i - 1];
        const Position2 current = _vertices[i];
        // The test of Utility::IsPointInPolygon, term for term.
        if ((current.Y > point.Y) != (previous.Y > point.Y) &&
            point.X - current.X <
                (previous.X - current.X) * (point.Y - current.Y) / (previous.Y - current.Y)) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace galewright::map
