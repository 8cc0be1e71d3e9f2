#pragma once

#include <cstdint>
#include <vector>

#include "platform/IGamesService.h"

namespace galewright::scores {

// Gives a page of a board, in board order, its ranks from the first entry's:
// an entry with the score of the one before shares its rank, any other has
// every entry ahead of it better (1, 2, 2, 4), so its rank is its place. One
// count per page instead of one per entry.
void RankEntries(std::vector<platform::LeaderboardEntry>& entries, std::int64_t offset,
                 std::int64_t firstRank);

}  // namespace galewright::scores
