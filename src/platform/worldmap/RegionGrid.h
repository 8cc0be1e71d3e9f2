#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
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

    // How the construction groups its per-cell records: by a counting pass
    // over the cells (the game's), or by a full comparison sort, which builds
    // the same grid more slowly and is kept to show that it is the same.
    enum class RecordOrder { ByCell, Comparison };

    // An empty grid: every lookup answers none.
    RegionGrid() = default;
    // Indexes the regions; they must outlive the grid only for the indices.
    explicit RegionGrid(std::span<const MapRegion> regions,
                        RecordOrder order = RecordOrder::ByCell);

    // Index of the first region (in list order) that holds the point by the
    // even-odd rule, or -1 when none does or the point is off the map.
    [[nodiscard]] int RegionAt(MapPoint point) const;

    // The cell holding a map position, or -1 off the map.
    [[nodiscard]] static std::int64_t CellAt(MapPoint point) {
        if (!(point.x >= -0.5f && point.x < 0.5f && point.y >= -0.5f && point.y < 0.5f)) return -1;
        return static_cast<std::int64_t>(RowInside(point.y)) * kColumns + ColumnInside(point.x);
    }
    // RegionAt for a position on the map whose cell (from CellAt) is known.
    [[nodiscard]] int RegionInCell(std::size_t cell, MapPoint point) const {
        return RegionInWord(CellWord(cell), cell, point);
    }
    // The packed word of a cell (see below), for a caller that keeps it
    // beside its own per-cell data and then asks RegionInWord.
    [[nodiscard]] std::uint32_t CellWord(std::size_t cell) const {
        return _cells.empty() ? kEmptyCell : _cells[cell];
    }
    // RegionInCell for a cell whose word (from CellWord) the caller kept: the
    // same answer, without reading this grid's cell table.
    [[nodiscard]] int RegionInWord(std::uint32_t word, std::size_t cell, MapPoint point) const;
    // Calls visit(region) for each region a position of the cell can lie in:
    // the one over the whole cell, or each region of its entries in list order.
    template <typename Visit>
    void ForEachRegionInCell(std::size_t cell, Visit&& visit) const {
        const std::uint32_t word = CellWord(cell);
        if (word == kEmptyCell) return;
        if ((word & kWholeCell) != 0) {
            visit(static_cast<int>(word & ~kWholeCell));
            return;
        }
        for (const std::uint32_t* p = _blob.data() + word;; p += 2 + 4 * std::size_t{p[1]}) {
            visit(static_cast<int>(p[0] & kRegionMask));
            if ((p[0] & kLastOfCell) != 0) return;
        }
    }
    // The region every position of the cell gives (-1 when none does), or
    // kMixedCell when the answer depends on where in the cell a position is.
    [[nodiscard]] int WholeCellRegion(std::size_t cell) const;
    static constexpr int kMixedCell = -2;
    static constexpr std::size_t kCellCount = static_cast<std::size_t>(kColumns) * kRows;

    // Two grids are equal when their packed cells and entries are identical.
    friend bool operator==(const RegionGrid&, const RegionGrid&) = default;

    // The packed format, which the construction writes and the lookups read.
    // A cell's word: no region, one region over the whole cell (flag and the
    // region's index), or where the cell's entries start in _blob. Most
    // lookups, at sea or well inland, end with this one read; the others read
    // one run of memory: per region touching the cell a header (region, centre
    // inside, last of the cell), the number of edges, then the edges as four
    // floats each.
    static constexpr std::uint32_t kEmptyCell = 0xFFFFFFFFu;
    static constexpr std::uint32_t kWholeCell = 0x80000000u;
    static constexpr std::uint32_t kLastOfCell = 0x80000000u;
    static constexpr std::uint32_t kCenterInside = 0x40000000u;
    static constexpr std::uint32_t kRegionMask = 0x3FFFFFFFu;

  private:
    // The column and row of a position on the map: there both scaled
    // coordinates are at least 0, where truncation is the floor, and only
    // the upper edge needs clamping.
    static int ColumnInside(float x) {
        return std::min(static_cast<int>((x + 0.5f) * kColumns), kColumns - 1);
    }
    static int RowInside(float y) {
        return std::min(static_cast<int>((y + 0.5f) * kRows), kRows - 1);
    }

    // Leaves the words of a resized table unwritten: the construction writes
    // every one, on several threads, and zeroing megabytes first would take
    // as long again on one.
    template <typename T>
    struct UnwrittenAllocator : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = UnwrittenAllocator<U>;
        };
        UnwrittenAllocator() = default;
        template <typename U>
        UnwrittenAllocator(const UnwrittenAllocator<U>& /*other*/) {}  // NOLINT: as std::allocator
        template <typename U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Words = std::vector<std::uint32_t, UnwrittenAllocator<std::uint32_t>>;

    Words _cells;
    Words _blob;
};

}  // namespace galewright::platform
