#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/worldmap/MapRegion.h"

namespace galewright::platform {

// Answers "which region lies at this map position" without scanning every
// polygon: a uniform grid over the map whose cells list only the regions that
// touch them, each with the edges that cross the cell and whether the cell's
// centre is inside. A point is then inside when the centre is, flipped once
// for every edge between the centre and the point, so a cell that lies wholly
// inside one region answers at once.
class RegionGrid {
  public:
    static constexpr int kColumns = 1024;
    static constexpr int kRows = 512;

    // An empty grid: every lookup answers none.
    RegionGrid() = default;
    // Indexes the regions; they must outlive the grid only for the indices.
    explicit RegionGrid(std::span<const MapRegion> regions);

    // Index of the first region (in list order) that holds the point by the
    // even-odd rule, or -1 when none does or the point is off the map.
    [[nodiscard]] int RegionAt(MapPoint point) const;

  private:
    struct Edge {
        float ax, ay, bx, by;
    };
    struct Entry {
        std::uint32_t region;
        std::uint32_t edgeBegin;
        std::uint32_t edgeEnd;
        bool centerInside;
        bool lastOfCell;
    };
    // A cell's word: no region, one region over the whole cell (flag and the
    // region's index), or the index of the cell's first entry. Most lookups,
    // at sea or well inland, end with this one read.
    static constexpr std::uint32_t kEmptyCell = 0xFFFFFFFFu;
    static constexpr std::uint32_t kWholeCell = 0x80000000u;

    std::vector<std::uint32_t> _cells;
    std::vector<Entry> _entries;
    std::vector<Edge> _edges;
};

}  // namespace galewright::platform
