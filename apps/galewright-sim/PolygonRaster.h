#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/PolygonBands.h"
#include "platform/Vector2.h"

namespace galewright::sim {

// An even-odd polygon test that answers most points from a grid over the
// polygon's extent. A cell that no edge comes near lies wholly inside or
// wholly outside, and its points get the answer its centre gets; only points
// of cells an edge crosses, and points off the grid, are tested against the
// edges. The answers are PolygonBands::Contains's, point for point: an edge
// whose extent keeps a margin from a cell lies wholly to one side of every
// point of the cell, so the test's arithmetic flips the answer for every such
// point alike, and the margin is far wider than the arithmetic's rounding.
class PolygonRaster {
  public:
    // Nothing is inside.
    PolygonRaster() = default;
    // The polygon given by its corners in order, with a grid of up to
    // cellsAcross cells along its longer side.
    explicit PolygonRaster(std::span<const platform::Vector2> polygon, int cellsAcross = 256);

    // Even-odd test of the point, as PolygonBands::Contains answers it.
    [[nodiscard]] bool Contains(platform::Vector2 point) const;

  private:
    enum class Cell : std::uint8_t { Outside, Inside, Edge };

    platform::PolygonBands _bands;
    float _minX = 0.0f;
    float _minY = 0.0f;
    float _cellSize = 0.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<Cell> _cells;
};

}  // namespace galewright::sim
