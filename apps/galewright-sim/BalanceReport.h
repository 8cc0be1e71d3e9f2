#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "platform/Resources.h"
#include "progression/CampaignSkills.h"

namespace galewright::sim {

// One campaign quest as the balance report lists it: where it stands in the
// campaign and what the buyer bought with the points of the quests before it.
struct BalanceQuest {
    core::GameScenario scenario = core::GameScenario::Realistic;
    std::int32_t id = 0;
    std::string name;
    std::vector<std::string> bought;  // asset names, new since the quest before
};

// How one game of a quest on one seed went: the tick it was completed, or
// nothing when it was not (the storm died or the game ran out).
struct BalanceGame {
    std::int32_t questId = 0;
    std::uint64_t seed = 0;
    std::optional<std::int64_t> completedAtTick;
};

// One row of the table: a quest over every seed played.
struct BalanceRow {
    std::int32_t id = 0;
    std::string name;
    std::size_t games = 0;
    std::size_t completed = 0;
    std::optional<std::int64_t> medianTick;   // of the completed games
    std::optional<std::int64_t> spareTicks;   // what the median leaves of the game
    std::optional<std::int64_t> slowestTick;  // the latest completion: the least margin
    std::vector<std::uint64_t> missedSeeds;   // the seeds it was not completed on
    std::vector<std::string> bought;
};

// The difficulty curve of the campaign: for each quest, over a number of
// seeds, how often the quest bot completes it with the campaign's skills, how
// long it takes and what it had bought. It shows where the campaign is too
// thin (a quest rarely completed, or only at the last minute) or too easy.
class BalanceReport {
  public:
    // The campaign's quests in playing order with what the buyer bought
    // before each.
    static std::vector<BalanceQuest> CampaignQuests(const platform::Resources& resources,
                                                    progression::CampaignBuyer buyer);

    // Plays every quest on seeds 1 to seeds with the quest bot and the
    // buyer's skills, gameTicks each, up to jobs games at once. Each game runs
    // in a child process of its own (a game holds process-wide state) and
    // leaves its result in folder. Throws std::runtime_error when a game
    // cannot be started or ends without a result.
    static std::vector<BalanceGame> Play(std::span<const BalanceQuest> quests, std::uint64_t seeds,
                                         progression::CampaignBuyer buyer, std::int64_t gameTicks,
                                         std::size_t jobs, const std::filesystem::path& folder);

    // One row per quest, in the quests' order; games of other quests are left
    // out. gameTicks is the length of one game.
    static std::vector<BalanceRow> Rows(std::span<const BalanceQuest> quests,
                                        std::span<const BalanceGame> games, std::int64_t gameTicks);

    // The rows as a Markdown table, times in minutes and seconds of play at
    // normal speed.
    static std::string Table(std::span<const BalanceRow> rows);

    // A tick count as minutes and seconds at normal speed, "9:05".
    static std::string Clock(std::int64_t ticks);
};

}  // namespace galewright::sim
