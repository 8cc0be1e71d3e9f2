// The balance report's table: each quest's share of games completed, the
// median completion time and what it leaves of the game, the slowest
// completion and the seeds a quest was missed on.
#include "BalanceReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace galewright::sim {
namespace {

TEST(BalanceReportTest, CountsEachQuestsGamesAndTakesTheMedianOfTheCompleted) {
    const std::vector<BalanceQuest> quests{
        {core::GameScenario::Realistic, 1, "First", {}},
        {core::GameScenario::Realistic, 2, "Second", {"TightTurns", "StormSurge"}}};
    const std::vector<BalanceGame> games{{1, 1, 900},  {1, 2, 300}, {1, 3, std::nullopt},
                                         {1, 4, 1200}, {1, 5, 600}, {2, 1, std::nullopt},
                                         {7, 1, 30}};  // a quest the report does not list
    const auto rows = BalanceReport::Rows(quests, games, 18000);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].games, 5u);
    EXPECT_EQ(rows[0].completed, 4u);
    EXPECT_EQ(rows[0].medianTick, 600);  // the lower middle of 300, 600, 900, 1200
    EXPECT_EQ(rows[0].spareTicks, 17400);
    EXPECT_EQ(rows[0].slowestTick, 1200);
    EXPECT_EQ(rows[0].missedSeeds, std::vector<std::uint64_t>{3});
    EXPECT_EQ(rows[1].games, 1u);
    EXPECT_EQ(rows[1].completed, 0u);
    EXPECT_EQ(rows[1].medianTick, std::nullopt);

    EXPECT_EQ(BalanceReport::Table(rows),
              "| Quest | Name | Completed | Median time | Spare | Slowest | Missed on seeds | "
              "Skills bought before it |\n"
              "|---:|---|---:|---:|---:|---:|---|---|\n"
              "| 1 | First | 4/5 (80%) | 0:20 | 9:40 | 0:40 | 3 | - |\n"
              "| 2 | Second | 0/1 (0%) | - | - | - | 1 | TightTurns, StormSurge |\n");
}

TEST(BalanceReportTest, ClockReadsTicksAsMinutesAndSecondsOfPlay) {
    EXPECT_EQ(BalanceReport::Clock(0), "0:00");
    EXPECT_EQ(BalanceReport::Clock(29), "0:00");
    EXPECT_EQ(BalanceReport::Clock(1830), "1:01");
    EXPECT_EQ(BalanceReport::Clock(18000), "10:00");
}

}  // namespace
}  // namespace galewright::sim
