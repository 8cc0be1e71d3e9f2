#include "platform/worldmap/RegionGrid.h"

#include <algorithm>
#include <functional>
#include <future>
#include <limits>
#include <utility>

#include "platform/Concurrency.h"
#include "platform/Numbers.h"

namespace galewright::platform {

namespace {

constexpr float kCellWidth = 1.0f / static_cast<float>(RegionGrid::kColumns);
constexpr float kCellHeight = 1.0f / static_cast<float>(RegionGrid::kRows);

// The column and row of a position, clamped to the map. Truncation is the
// floor wherever the scaled value is at least 0, and below 0 both give a
// number that the clamp makes 0, so no floor (a call of its own on this
// target) is needed: these run for every edge of every region.
int ColumnOf(float x) {
    return std::clamp(static_cast<int>((x + 0.5f) * RegionGrid::kColumns), 0,
                      RegionGrid::kColumns - 1);
}

int RowOf(float y) {
    return std::clamp(static_cast<int>((y + 0.5f) * RegionGrid::kRows), 0, RegionGrid::kRows - 1);
}

float CenterX(int column) {
    return (static_cast<float>(column) + 0.5f) * kCellWidth - 0.5f;
}

float CenterY(int row) {
    return (static_cast<float>(row) + 0.5f) * kCellHeight - 0.5f;
}

double Orientation(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

struct Edge {
    float ax, ay, bx, by;
};

// One cell's claim by one region, before the grid is packed: either an edge
// crossing the cell or the note that the cell's centre lies inside.
struct Record {
    std::uint32_t cell;
    std::uint32_t region;
    std::int32_t edge;  // -1: centre inside
};

// The records grouped by cell in one counting pass. The records arrive region
// by region and, within a region, edge by edge, so keeping their order within
// a cell gives each cell's regions in list order and each region's edges in
// order: the grid that the full sort gives, in linear time.
std::vector<Record> SortedByCell(const std::vector<Record>& records, std::size_t cellCount) {
    std::vector<std::uint32_t> start(cellCount + 1, 0);
    for (const Record& r : records) ++start[r.cell + 1];
    for (std::size_t c = 0; c < cellCount; ++c) start[c + 1] += start[c];
    std::vector<Record> sorted(records.size());
    for (const Record& r : records) sorted[start[r.cell]++] = r;
    return sorted;
}

std::vector<Record> SortedByComparison(std::vector<Record> records) {
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (a.cell != b.cell) return a.cell < b.cell;
        if (a.region != b.region) return a.region < b.region;
        return a.edge < b.edge;
    });
    return records;
}

// The packed cells of a run of whole rows, their entries' offsets counted
// from the start of the run's own blob.
struct Band {
    std::vector<std::uint32_t> cells;
    std::vector<std::uint32_t> blob;
};

// The cells and entries of sorted records, as the grid keeps them.
Band Pack(const std::vector<Record>& records, const std::vector<Edge>& edges,
          std::size_t cellCount) {
    constexpr std::uint32_t kEmptyCell = RegionGrid::kEmptyCell;
    Band band;
    band.cells.assign(cellCount, kEmptyCell);
    // The edges are most of the entries: about one allocation, trimmed after.
    band.blob.reserve(records.size() * 4);
    std::vector<std::uint32_t>& blob = band.blob;
    std::size_t i = 0;
    while (i < records.size()) {
        const std::uint32_t cell = records[i].cell;
        const auto first = static_cast<std::uint32_t>(blob.size());
        bool firstEntry = true;
        std::size_t lastHeader = 0;
        while (i < records.size() && records[i].cell == cell) {
            const std::uint32_t region = records[i].region;
            // One region's records of the cell: its edges in order and at most
            // one note that the centre is inside, wherever that note sorts.
            std::size_t end = i;
            bool inside = false;
            std::uint32_t edgeCount = 0;
            while (end < records.size() && records[end].cell == cell &&
                   records[end].region == region) {
                if (records[end].edge < 0) {
                    inside = true;
                } else {
                    ++edgeCount;
                }
                ++end;
            }
            if (firstEntry && inside && edgeCount == 0) {
                // The first region covers the cell, and the first region wins.
                band.cells[cell] = RegionGrid::kWholeCell | region;
                while (end < records.size() && records[end].cell == cell) ++end;
                i = end;
                break;
            }
            firstEntry = false;
            lastHeader = blob.size();
            blob.push_back(region | (inside ? RegionGrid::kCenterInside : 0u));
            blob.push_back(edgeCount);
            for (; i < end; ++i) {
                if (records[i].edge < 0) continue;
                const Edge& edge = edges[static_cast<std::size_t>(records[i].edge)];
                for (const float v : {edge.ax, edge.ay, edge.bx, edge.by}) {
                    blob.push_back(BitCast<std::uint32_t>(v));
                }
            }
            i = end;
        }
        if (band.cells[cell] == kEmptyCell) {
            blob[lastHeader] |= RegionGrid::kLastOfCell;
            band.cells[cell] = first;
        }
    }
    return band;
}

// Rows per band: nothing that a cell holds depends on another row, so the
// bands are built apart and laid end to end. They are many and small, and a
// few threads take them one after another, so that the rows crowded with
// coastline (the north, the south's ice) spread over every thread instead of
// leaving one thread with all of them.
constexpr int kBandRows = 16;
constexpr std::size_t kBuilders = 8;

using RowSpans = std::vector<std::pair<int, int>>;

RowSpans RowSpansOf(std::span<const MapRegion> regions) {
    RowSpans spans;
    spans.reserve(regions.size());
    for (const MapRegion& region : regions) {
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const auto& ring : region.rings) {
            for (const MapPoint& p : ring) {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        }
        spans.emplace_back(low <= high ? RowOf(low) : 0, low <= high ? RowOf(high) : -1);
    }
    return spans;
}

Band BuildBand(std::span<const MapRegion> regions, const RowSpans& spans, int bandFirst,
               int bandEnd, RegionGrid::RecordOrder order) {
    constexpr int kColumns = RegionGrid::kColumns;
    const auto cellCount = static_cast<std::size_t>(bandEnd - bandFirst) * kColumns;
    const auto cellOf = [bandFirst](int row, int column) {
        return static_cast<std::uint32_t>((row - bandFirst) * kColumns + column);
    };
    std::vector<Record> records;
    std::vector<Edge> edges;
    std::vector<std::vector<float>> crossings(static_cast<std::size_t>(bandEnd - bandFirst));
    for (std::uint32_t r = 0; r < regions.size(); ++r) {
        if (spans[r].second < bandFirst || spans[r].first >= bandEnd) continue;
        // Only the rows that this region's edges reach hold crossings.
        int firstRow = bandEnd;
        int lastRow = bandFirst - 1;
        for (const auto& ring : regions[r].rings) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const MapPoint a = ring[i == 0 ? ring.size() - 1 : i - 1];
                const MapPoint b = ring[i];
                const int r0 = std::max(RowOf(std::min(a.y, b.y)), bandFirst);
                const int r1 = std::min(RowOf(std::max(a.y, b.y)), bandEnd - 1);
                if (r0 > r1) continue;
                const auto edgeIndex = static_cast<std::int32_t>(edges.size());
                edges.push_back({a.x, a.y, b.x, b.y});
                const int c0 = ColumnOf(std::min(a.x, b.x));
                const int c1 = ColumnOf(std::max(a.x, b.x));
                firstRow = std::min(firstRow, r0);
                lastRow = std::max(lastRow, r1);
                for (int row = r0; row <= r1; ++row) {
                    for (int column = c0; column <= c1; ++column) {
                        records.push_back({cellOf(row, column), r, edgeIndex});
                    }
                    // The centre line of this row: where the edge crosses it.
                    const float cy = CenterY(row);
                    if ((a.y > cy) != (b.y > cy)) {
                        crossings[static_cast<std::size_t>(row - bandFirst)].push_back(
                            a.x + (b.x - a.x) * (cy - a.y) / (b.y - a.y));
                    }
                }
            }
        }
        for (int row = firstRow; row <= lastRow; ++row) {
            auto& xs = crossings[static_cast<std::size_t>(row - bandFirst)];
            std::sort(xs.begin(), xs.end());
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                for (int column = ColumnOf(xs[k]); column <= ColumnOf(xs[k + 1]); ++column) {
                    const float cx = CenterX(column);
                    if (cx > xs[k] && cx < xs[k + 1])
                        records.push_back({cellOf(row, column), r, -1});
                }
            }
            xs.clear();
        }
    }
    records = order == RegionGrid::RecordOrder::ByCell ? SortedByCell(records, cellCount)
                                                       : SortedByComparison(std::move(records));
    return Pack(records, edges, cellCount);
}

}  // namespace

RegionGrid::RegionGrid(std::span<const MapRegion> regions, RecordOrder order) {
    const RowSpans spans = RowSpansOf(regions);
    // The comparison sort is the plain reference: one band, this thread.
    const bool plain = order == RecordOrder::Comparison;
    const int bandRows = plain ? kRows : kBandRows;
    const std::size_t threads = plain ? 1 : kBuilders;
    std::vector<Band> bands(static_cast<std::size_t>((kRows + bandRows - 1) / bandRows));
    platform::ParallelFor(bands.size(), threads, [&](std::size_t b) {
        const int first = static_cast<int>(b) * bandRows;
        bands[b] = BuildBand(regions, spans, first, std::min(first + bandRows, kRows), order);
    });
    // Each band's cells and entries go to their place in the whole grid, on
    // the same threads: the copy touches megabytes of new memory.
    std::vector<std::size_t> cellBase{0};
    std::vector<std::size_t> blobBase{0};
    for (const Band& band : bands) {
        cellBase.push_back(cellBase.back() + band.cells.size());
        blobBase.push_back(blobBase.back() + band.blob.size());
    }
    _cells.resize(cellBase.back());
    _blob.resize(blobBase.back());
    platform::ParallelFor(bands.size(), threads, [&](std::size_t b) {
        const auto base = static_cast<std::uint32_t>(blobBase[b]);
        std::uint32_t* cells = _cells.data() + cellBase[b];
        for (const std::uint32_t word : bands[b].cells) {
            const bool entries = word != kEmptyCell && (word & kWholeCell) == 0;
            *cells++ = entries ? word + base : word;
        }
        std::copy(bands[b].blob.begin(), bands[b].blob.end(), _blob.data() + blobBase[b]);
        bands[b] = {};
    });
}

int RegionGrid::WholeCellRegion(std::size_t cell) const {
    if (_cells.empty()) return -1;
    const std::uint32_t word = _cells[cell];
    if (word == kEmptyCell) return -1;
    if ((word & kWholeCell) != 0) return static_cast<int>(word & ~kWholeCell);
    return kMixedCell;
}

int RegionGrid::RegionAt(MapPoint point) const {
    const std::int64_t cell = CellAt(point);
    return cell < 0 ? -1 : RegionInCell(static_cast<std::size_t>(cell), point);
}

int RegionGrid::RegionInWord(std::uint32_t word, std::size_t cell, MapPoint point) const {
    if (word == kEmptyCell) return -1;
    if ((word & kWholeCell) != 0) return static_cast<int>(word & ~kWholeCell);
    const auto column = static_cast<int>(cell % static_cast<std::size_t>(kColumns));
    const auto row = static_cast<int>(cell / static_cast<std::size_t>(kColumns));
    const double cx = static_cast<double>(CenterX(column));
    const double cy = static_cast<double>(CenterY(row));
    const double px = static_cast<double>(point.x);
    const double py = static_cast<double>(point.y);
    const std::uint32_t* p = _blob.data() + word;
    while (true) {
        const std::uint32_t header = p[0];
        const std::uint32_t count = p[1];
        bool inside = (header & kCenterInside) != 0;
        const std::uint32_t* edge = p + 2;
        for (std::uint32_t k = 0; k < count; ++k, edge += 4) {
            const auto ax = static_cast<double>(BitCast<float>(edge[0]));
            const auto ay = static_cast<double>(BitCast<float>(edge[1]));
            const auto bx = static_cast<double>(BitCast<float>(edge[2]));
            const auto by = static_cast<double>(BitCast<float>(edge[3]));
            const double d1 = Orientation(ax, ay, bx, by, cx, cy);
            const double d2 = Orientation(ax, ay, bx, by, px, py);
            if ((d1 > 0.0) == (d2 > 0.0)) continue;
            const double d3 = Orientation(cx, cy, px, py, ax, ay);
            const double d4 = Orientation(cx, cy, px, py, bx, by);
            if ((d3 > 0.0) != (d4 > 0.0)) inside = !inside;
        }
        if (inside) return static_cast<int>(header & kRegionMask);
        if ((header & kLastOfCell) != 0) return -1;
        p = edge;
    }
}

}  // namespace galewright::platform
