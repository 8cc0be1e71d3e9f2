#include "scores/BoardRanks.h"

namespace galewright::scores {

void RankEntries(std::vector<platform::LeaderboardEntry>& entries, std::int64_t offset,
                 std::int64_t firstRank) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool tied = i > 0 && entries[i].score == entries[i - 1].score;
        entries[i].rank = static_cast<int>(i == 0 ? firstRank
                                           : tied ? entries[i - 1].rank
                                                  : offset + static_cast<std::int64_t>(i) + 1);
    }
}

}  // namespace galewright::scores
