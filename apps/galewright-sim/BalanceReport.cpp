/*
 * Measures the campaign's difficulty by letting the bot play its quests over a range of seeds and
 * condensing the outcomes into a Markdown table. CampaignQuests supplies the quests, Play runs one
 * child process per quest and seed, Rows groups the games by quest and Table prints the rows. A
 * child hands its result back as a single number in a text file, which the parent reads once the
 * child has exited. The quest id ties games to quests throughout, so the ids in one list must be
 * unique.
 */
#include "BalanceReport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "HeadlessRun.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillCatalogue.h"

namespace galewright::sim {

namespace {

// Ticks per second of play at normal speed: one tick per rendered frame.
constexpr std::int64_t kTicksPerSecond = 30;

// Plays one game in this (child) process and writes the tick its quest was
// completed, or -1, to the file. Returns whether it could.
bool PlayOne(const BalanceQuest& quest, std::uint64_t seed, progression::CampaignBuyer buyer,
             std::int64_t gameTicks, const std::filesystem::path& folder,
             const std::filesystem::path& result) {
    // The quest bot steers, and its skills follow from the quest and the buyer. The data folder
    // belongs to this game alone, so games running side by side do not share saved progress.
    HeadlessOptions options;
    options.ticks = gameTicks;
    options.seed = seed;
    options.scenario = quest.scenario;
    options.quest = quest.id;
    options.bot = true;
    options.campaignSkills = true;
    options.campaignBuyer = buyer;
    options.dataFolder = folder;
    try {
        const auto out = RunHeadless(options);
        const auto& played = out["quest"]["result"];
        std::ofstream file(result);
        // A failed quest carries a tick as well, the one the storm died at, so the outcome decides
        // and not the presence of a tick.
        file << (played["outcome"] == "completed" ? played["tick"].get<std::int64_t>() : -1);
        return static_cast<bool>(file);
    } catch (const std::exception& e) {
        // Caught here so that the child reports the failure by its exit code and no exception
        // unwinds into its copy of the parent's loop.
        std::cerr << "quest " << quest.id << ", seed " << seed << ": " << e.what() << '\n';
        return false;
    }
}

}  // namespace

std::vector<BalanceGame> BalanceReport::Play(std::span<const BalanceQuest> quests,
                                             std::uint64_t seeds, progression::CampaignBuyer buyer,
                                             std::int64_t gameTicks, std::size_t jobs,
                                             const std::filesystem::path& folder) {
    std::vector<BalanceGame> games;
    // Seeds form the outer loop: with 3 quests, index 4 is the second quest on seed 2. The index
    // also names the game's result file and data folder.
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        for (const BalanceQuest& quest : quests) games.push_back({quest.id, seed, std::nullopt});
    }
    const auto resultFile = [&](std::size_t i) {
        return folder / ("game-" + std::to_string(i) + ".txt");
    };
    std::map<pid_t, std::size_t> running;
    // Waits for whichever child ends next and files its result. An id missing from running,
    // including the -1 of a failed wait, counts as a lost game.
    const auto reap = [&] {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        const auto it = running.find(pid);
        if (it == running.end()) throw std::runtime_error("a balance game was lost");
        const std::size_t i = it->second;
        running.erase(it);
        // A child killed by a signal has no exit code, so WIFEXITED is tested first.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            throw std::runtime_error("the game of quest " + std::to_string(games[i].questId) +
                                     " on seed " + std::to_string(games[i].seed) + " failed");
        }
        // A negative number means not completed and leaves completedAtTick empty, which Rows
        // counts as a missed seed.
        std::int64_t tick = -1;
        std::ifstream(resultFile(i)) >> tick;
        if (tick >= 0) games[i].completedAtTick = tick;
    };
    // Zero jobs is treated as one; otherwise the wait below would begin with no child to wait for.
    for (std::size_t i = 0; i < games.size(); ++i) {
        while (running.size() >= std::max<std::size_t>(jobs, 1)) reap();
        const auto& quest = *std::find_if(quests.begin(), quests.end(),
                                          [&](const auto& q) { return q.id == games[i].questId; });
        const auto data = folder / ("data-" + std::to_string(i));
        std::filesystem::create_directories(data);
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("cannot start a balance game");
        if (pid == 0) {
            const bool ok = PlayOne(quest, games[i].seed, buyer, gameTicks, data, resultFile(i));
            // The _exit below flushes no stream and skips the destructors and exit handlers copied
            // from the parent, so buffered output has to go out here.
            std::cout.flush();
            ::_exit(ok ? 0 : 1);
        }
        running.emplace(pid, i);
    }
    while (!running.empty()) reap();
    // Still in the order built above, whichever game ended first.
    return games;
}

std::vector<BalanceQuest> BalanceReport::CampaignQuests(const platform::Resources& resources,
                                                        progression::CampaignBuyer buyer) {
    using progression::CampaignSkills;
    progression::QuestLibrary library(resources);
    const auto realistic = library.LoadScenario(core::GameScenario::Realistic);
    const auto campaign = CampaignSkills::CampaignOrder(
        realistic, library.LoadScenario(core::GameScenario::GlobalWarming));
    const auto catalogue = progression::SkillCatalogue::Load(resources);
    // Every reward of the whole campaign, so that a skill given by a quest is not listed as
    // bought.
    std::vector<std::string> rewards;
    for (const auto& quest : campaign) {
        rewards.insert(rewards.end(), quest->rewardSkills.begin(), quest->rewardSkills.end());
    }
    std::vector<BalanceQuest> quests;
    quests.reserve(campaign.size());
    std::vector<std::string> before;
    for (const auto& quest : campaign) {
        std::vector<std::string> owned =
            CampaignSkills::OwnedAt(catalogue, campaign, quest->id, buyer);
        const auto scenario =
            std::find(realistic.begin(), realistic.end(), quest) != realistic.end()
                ? core::GameScenario::Realistic
                : core::GameScenario::GlobalWarming;
        BalanceQuest row{scenario, quest->id, quest->questName, {}};
        // With A owned before and A, B and C now, where C is a reward, the row lists only B. For
        // the first quest before is empty, so whatever is owned and not a reward counts as bought.
        for (const std::string& name : owned) {
            const bool old = std::find(before.begin(), before.end(), name) != before.end();
            const bool given = std::find(rewards.begin(), rewards.end(), name) != rewards.end();
            if (!old && !given) row.bought.push_back(name);
        }
        before = std::move(owned);
        quests.push_back(std::move(row));
    }
    return quests;
}

// A quest with no completed game keeps its three times empty, which Table prints as a dash.
std::vector<BalanceRow> BalanceReport::Rows(std::span<const BalanceQuest> quests,
                                            std::span<const BalanceGame> games,
                                            std::int64_t gameTicks) {
    std::vector<BalanceRow> rows;
    rows.reserve(quests.size());
    for (const BalanceQuest& quest : quests) {
        BalanceRow row{quest.id,     quest.name,   0,  0,           std::nullopt,
                       std::nullopt, std::nullopt, {}, quest.bought};
        std::vector<std::int64_t> ticks;
        for (const BalanceGame& game : games) {
            if (game.questId != quest.id) continue;
            ++row.games;
            if (game.completedAtTick) {
                ticks.push_back(*game.completedAtTick);
            } else {
                row.missedSeeds.push_back(game.seed);
            }
        }
        std::sort(row.missedSeeds.begin(), row.missedSeeds.end());
        row.completed = ticks.size();
        if (!ticks.empty()) {
            // The lower middle of an even count: a median that is one of the
            // games played.
            std::sort(ticks.begin(), ticks.end());
            // Sorted ticks 100, 200, 300 and 400 give index (4 - 1) / 2 = 1, so 200.
            row.medianTick = ticks[(ticks.size() - 1) / 2];
            row.spareTicks = gameTicks - *row.medianTick;
            row.slowestTick = ticks.back();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string BalanceReport::Clock(std::int64_t ticks) {
    // Parts of a second are dropped: 16379 ticks are 545 seconds, 9:05. Negative counts show as
    // 0:00.
    const std::int64_t seconds = std::max<std::int64_t>(ticks, 0) / kTicksPerSecond;
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

std::string BalanceReport::Table(std::span<const BalanceRow> rows) {
    std::string out =
        "| Quest | Name | Completed | Median time | Spare | Slowest | Missed on seeds | Skills "
        "bought before it |\n"
        "|---:|---|---:|---:|---:|---:|---|---|\n";
    for (const BalanceRow& row : rows) {
        std::string bought;
        for (const std::string& name : row.bought) {
            bought += (bought.empty() ? "" : ", ") + name;
        }
        std::string missed;
        for (const std::uint64_t seed : row.missedSeeds) {
            missed += (missed.empty() ? "" : ", ") + std::to_string(seed);
        }
        // Adding half the divisor rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67.
        // A row without games shows 0 instead of dividing by zero.
        const auto share = row.games == 0 ? 0 : (100 * row.completed + row.games / 2) / row.games;
        out += fmt::format("| {} | {} | {}/{} ({}%) | {} | {} | {} | {} | {} |\n", row.id, row.name,
                           row.completed, row.games, share,
                           row.medianTick ? Clock(*row.medianTick) : "-",
                           row.spareTicks ? Clock(*row.spareTicks) : "-",
                           row.slowestTick ? Clock(*row.slowestTick) : "-",
                           missed.empty() ? "-" : missed, bought.empty() ? "-" : bought);
    }
    return out;
}

}  // namespace galewright::sim
