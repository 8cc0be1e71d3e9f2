#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "map/Position2.h"

namespace galewright::map {

// A polygon prepared for many even-odd tests: its extent is cut into
// horizontal bands, each listing the edges whose height range reaches it, so a
// test looks only at the few edges of the point's band. Answers exactly as
// Utility::IsPointInPolygon does for every point: an edge that cannot change
// that answer is one whose height range misses the point, and every other
// edge is listed in the point's band and tested by the same arithmetic.
class BandedPolygon {
  public:
    // An empty polygon: nothing is inside.
    BandedPolygon() = default;
    // Prepares the polygon given by its vertices in order.
    explicit BandedPolygon(std::span<const Position2> polygon);

    // Even-odd test of the point, as Utility::IsPointInPolygon; any thread.
    [[nodiscard]] bool Contains(Position2 point) const;

  private:
    [[nodiscard]] std::uint32_t BandOf(float y) const;

    std::vector<Position2> _vertices;
    float _minY = 0.0f;
    float _bandsPerUnit = 0.0f;
    std::uint32_t _bands = 0;
    // The edges of band b are _edges[_bandStart[b]] up to _edges[_bandStart[b + 1]];
    // edge i runs from vertex i - 1 (the last for i = 0) to vertex i.
    std::vector<std::uint32_t> _bandStart;
    std::vector<std::uint32_t> _edges;
};

}  // namespace galewright::map
