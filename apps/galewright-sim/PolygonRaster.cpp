/*
 * Sorts the polygon's extent into square cells once, so that a later query is mostly one array
 * read. The constructor marks the cells near edges first, then settles each remaining cell by
 * asking _bands about its centre. Contains reads the cell and turns to _bands where the grid gives
 * no answer. Input that no grid can be laid over leaves _cells empty, and _bands then answers
 * every point.
 */
#include "PolygonRaster.h"

#include <algorithm>
#include <cmath>

namespace galewright::sim {

using platform::Vector2;

PolygonRaster::PolygonRaster(std::span<const Vector2> polygon, int cellsAcross) : _bands(polygon) {
    if (polygon.size() < 3 || cellsAcross < 1) return;
    float minX = polygon.front().x;
    float maxX = minX;
    float minY = polygon.front().y;
    float maxY = minY;
    float largest = 0.0f;
    for (const Vector2 corner : polygon) {
        // Leaves before any grid member is set; a corner that is not finite has no cell index to
        // convert to.
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return;
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
        largest = std::max({largest, std::abs(corner.x), std::abs(corner.y)});
    }
    const float longer = std::max(maxX - minX, maxY - minY);
    // Corners that all coincide would give a cell size of zero to divide by.
    if (!(longer > 0.0f)) return;
    _minX = minX;
    _minY = minY;
    _cellSize = longer / static_cast<float>(cellsAcross);
    // The extra cell holds points on the far border: an extent of 10 by 5 with 5 cells across has
    // cells of 2, so 6 columns and 3 rows.
    _columns = static_cast<int>((maxX - minX) / _cellSize) + 1;
    _rows = static_cast<int>((maxY - minY) / _cellSize) + 1;
    _cells.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows),
                  Cell::Outside);

    // Hundreds of times the rounding of the edge test at these coordinates;
    // a cell within one cell of an edge's widened extent is an edge cell, so
    // a point rounded into a neighbouring cell is still covered.
    const float margin = 1e-4f * (1.0f + largest);
    const auto column = [this](float x) {
        return std::clamp(static_cast<int>(std::floor((x - _minX) / _cellSize)), 0, _columns - 1);
    };
    const auto row = [this](float y) {
        return std::clamp(static_cast<int>(std::floor((y - _minY) / _cellSize)), 0, _rows - 1);
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[i == 0 ? polygon.size() - 1 : i - 1];
        // Marks the edge's whole bounding rectangle, which for a slanting edge costs speed but no
        // correctness. With _minX 0, cells of 2 and a largest coordinate of 10, an edge from x 5
        // to 7 marks columns 1 to 4.
        const int c0 = std::max(column(std::min(a.x, b.x) - margin) - 1, 0);
        const int c1 = std::min(column(std::max(a.x, b.x) + margin) + 1, _columns - 1);
        const int r0 = std::max(row(std::min(a.y, b.y) - margin) - 1, 0);
        const int r1 = std::min(row(std::max(a.y, b.y) + margin) + 1, _rows - 1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                _cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(_columns) +
                       static_cast<std::size_t>(c)] = Cell::Edge;
            }
        }
    }
    // Runs after all edges are marked, since one centre speaks only for a cell no edge comes near.
    for (int r = 0; r < _rows; ++r) {
        for (int c = 0; c < _columns; ++c) {
            Cell& cell = _cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(_columns) +
                                static_cast<std::size_t>(c)];
            if (cell == Cell::Edge) continue;
            const Vector2 centre{_minX + (static_cast<float>(c) + 0.5f) * _cellSize,
                                 _minY + (static_cast<float>(r) + 0.5f) * _cellSize};
            cell = _bands.Contains(centre) ? Cell::Inside : Cell::Outside;
        }
    }
}

bool PolygonRaster::Contains(Vector2 point) const {
    // Comes before the divisions, as _cellSize is still zero without a grid.
    if (_cells.empty()) return _bands.Contains(point);
    const float x = (point.x - _minX) / _cellSize;
    const float y = (point.y - _minY) / _cellSize;
    // Off the grid (and not a number): the edges answer.
    if (!(x >= 0.0f && y >= 0.0f && x < static_cast<float>(_columns) &&
          y < static_cast<float>(_rows))) {
        return _bands.Contains(point);
    }
    // Both coordinates are at least zero here, so the casts round down to the cell's indices.
    const Cell cell = _cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(_columns) +
                             static_cast<std::size_t>(x)];
    if (cell == Cell::Edge) return _bands.Contains(point);
    return cell == Cell::Inside;
}

}  // namespace galewright::sim
