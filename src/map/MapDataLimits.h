#pragma once

#include <cstdint>

namespace galewright::map {

// The ranges the numbers of a map data file must keep, which every reader of
// the file holds it to.
struct MapDataLimits {
    // The map spans 400 by 200 world units around the origin.
    static constexpr double kHalfWidth = 200.0;
    static constexpr double kHalfHeight = 100.0;
    // Per-capita GDP: far above any country's.
    static constexpr double kMostGdp = 10'000'000.0;
    // The top of the map's height scale.
    static constexpr double kHighest = 10.0;
    // More than any city holds; the area and game totals of a whole map of
    // such cities still fit their 64-bit counters, and a city's float
    // counters stay finite.
    static constexpr std::int64_t kMostPeople = 1'000'000'000;
    static constexpr std::int64_t kMostHealth = 1'000'000'000;
};

}  // namespace galewright::map
