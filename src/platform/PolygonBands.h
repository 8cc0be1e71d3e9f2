#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Vector2.h"

namespace galewright::platform {

// A polygon prepared for many even-odd tests: its height is cut into bands,
// each listing the edges whose height range reaches it, so that a test looks
// at the few edges of the point's band instead of all of them. It answers as
// IsPointInPolygon does for every point: an edge can only flip that answer
// when the point's height lies in the edge's height range, every such edge is
// listed in the point's band, and each is tested by the same arithmetic.
class PolygonBands {
  public:
    // An empty polygon: nothing is inside.
    PolygonBands() = default;
    // Prepares the polygon given by its corners in order.
    explicit PolygonBands(std::span<const Vector2> polygon);

    // Even-odd test of the point, with IsPointInPolygon's answer.
    [[nodiscard]] bool Contains(Vector2 point) const;

  private:
    [[nodiscard]] std::uint32_t BandOf(float y) const;

    std::vector<Vector2> _corners;
    float _minY = 0.0f;
    float _bandsPerUnit = 0.0f;
    std::uint32_t _bands = 0;
    // The edges of band b are _edges[_bandStart[b]] up to _edges[_bandStart[b + 1]];
    // edge i runs from corner i to corner i - 1 (the last for i = 0).
    std::vector<std::uint32_t> _bandStart;
    std::vector<std::uint32_t> _edges;
};

}  // namespace galewright::platform
