// The campaign's content check: every quest of both scenarios is played
// headless by the quest bot, owning the skills the quests before it gave and
// paid for, and must be completed within one game. It is played twice: with
// the skills a player who buys well owns, and with those of a player who
// always buys the least useful skill the tree lets them afford, so that no
// way of spending the points can leave the campaign unfinishable. A quest the
// bot cannot complete is a content fault (or a bot fault) to fix before
// release. Every goal the quest tracker reports reached is held against the
// run's own totals at that tick, so a goal that reads the wrong measure or
// ignores its category shows here as well.
//
// Each quest is played on seeds 1 to kSeeds, since a quest's spawn point
// (unless it has a historical one) and its clouds come from the seed, and a
// quest must be completed with at least kSpareTicks of the game to spare, so a
// quest that only just makes it shows before it fails a player. Four seeds
// are 240 games, about two minutes at four tests at once (each game ends with
// its quest, 1.5 to 4 s on one core), which with the sanitizer builds keeps
// this check within a few minutes of CI. Seed 4 is among them because it
// sends the seeded spawn's storms from the eastern Caribbean, heading west:
// the start that sent quests the wrong way or across wide land. The balance
// report (make balance) plays ten seeds, on which both buyers complete every
// quest with a minute to spare, and shows the rest of the curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "core/PlayerGameData.h"
#include "platform/Resources.h"
#include "progression/CampaignSkills.h"
#include "progression/GoalType.h"
#include "progression/GoalTypeRow.h"
#include "progression/QuestLibrary.h"
#include "testing/TestSupport.h"

namespace galewright::sim {
namespace {

using progression::CampaignBuyer;

struct CampaignQuest {
    core::GameScenario scenario = core::GameScenario::Realistic;
    std::int32_t id = 0;
    std::string asset;
    CampaignBuyer buyer = CampaignBuyer::Useful;
    std::uint64_t seed = 1;
};

std::string BuyerName(CampaignBuyer buyer) {
    return buyer == CampaignBuyer::Useful ? "Useful" : "Adversarial";
}

// Shown when a case fails.
void PrintTo(const CampaignQuest& quest, std::ostream* os) {
    *os << quest.asset << " (" << quest.id << ", " << BuyerName(quest.buyer) << " buyer, seed "
        << quest.seed << ")";
}

// The seeds every quest is played on, and the part of one game it must leave:
// one minute at normal speed.
constexpr std::uint64_t kSeeds = 4;
constexpr std::int64_t kSpareTicks = 1800;

// Every quest of the two scenarios, in campaign order, with each buyer, on
// each seed.
std::vector<CampaignQuest> AllQuests() {
    const platform::Resources resources(testing::AssetsFolder());
    progression::QuestLibrary library(resources);
    std::vector<CampaignQuest> quests;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        for (const auto buyer : {CampaignBuyer::Useful, CampaignBuyer::Adversarial}) {
            for (const auto scenario :
                 {core::GameScenario::Realistic, core::GameScenario::GlobalWarming}) {
                for (const auto& quest : library.LoadScenario(scenario)) {
                    quests.push_back({scenario, quest->id, quest->assetName, buyer, seed});
                }
            }
        }
    }
    return quests;
}

// One game of a quest: ten minutes at normal speed.
constexpr std::int64_t kGameTicks = 18000;

using Json = nlohmann::ordered_json;

std::int64_t N(const Json& value) {
    return value.get<std::int64_t>();
}

// The run's own totals at the tick a goal was reached, of the goal's measure
// and scope as its type's row names them: the whole map's, the goal area's
// ("inArea") or the goal country's ("inCountry").
std::int64_t Measured(const Json& t, const Json& goal, const progression::GoalTypeRow& row) {
    using progression::GoalMeasure;
    using progression::GoalScope;
    const char* place = row.scope == GoalScope::Area ? "area" : "country";
    const auto in = [&](const char* key) {
        if (row.scope == GoalScope::Game) return N(t[key]);
        return N(t[row.scope == GoalScope::Area ? "inArea" : "inCountry"][key]);
    };
    const bool over = row.scope == GoalScope::Game || t[place] == goal["textValue"];
    switch (row.measure) {
        case GoalMeasure::Category:
            return over ? N(t["category"]) : -1;
        case GoalMeasure::TropicalCategory:
            return N(t["tropicalStormCategory"]);
        case GoalMeasure::CountriesLandfall:
            return N(t["landfallCountries"]);
        case GoalMeasure::ProvincesLandfall:
            return N(t["landfallProvinces"]);
        case GoalMeasure::StructureDamage:
            return in("structure");
        case GoalMeasure::FloodDamage:
            return in("flood");
        case GoalMeasure::Damage:
            return in("flood") + in("structure");
        case GoalMeasure::Deaths:
            return in("deaths");
        case GoalMeasure::Evacuated:
            return in("evacuated");
        case GoalMeasure::Prepared:
            return in("prepared");
        case GoalMeasure::CloudsDrained:
            return N(t["cloudsDrained"]);
        case GoalMeasure::Over:
            return over ? 1 : 0;
        case GoalMeasure::AreasHit:
            return N(t["placesHit"]["areas"]);
        case GoalMeasure::CountriesHit:
            return N(t["placesHit"]["countries"]);
        case GoalMeasure::ProvincesHit:
            return N(t["placesHit"]["provinces"]);
    }
    return -1;
}

// The goal's threshold: "value", "value2" for places hit, or 1 for the storm
// being over the place the goal names.
std::int64_t Threshold(const Json& goal, const progression::GoalTypeRow& row) {
    if (row.measure == progression::GoalMeasure::Over) return 1;
    return N(goal[progression::CountsPlacesHit(row.measure) ? "value2" : "value"]);
}

// Why the run's own totals say a reached goal was not met, or nothing.
std::string NotMet(const Json& goal) {
    const auto type = progression::ParseGoalType(goal["type"].get<std::string>());
    if (!type) return "a goal type the check does not know";
    const progression::GoalTypeRow& row = *progression::FindRow(*type);
    const Json& totals = goal["totals"];
    if (!totals.is_object()) return "reached without a record of the run's totals";
    const std::int64_t measure = Measured(totals, goal, row);
    const std::int64_t threshold = Threshold(goal, row);
    if (measure >= threshold) return {};
    return "reached at tick " + goal["tick"].dump() + " with " + std::to_string(measure) +
           " where it needs " + std::to_string(threshold) + " (" + totals.dump() + ")";
}

class CampaignContentTest : public ::testing::TestWithParam<CampaignQuest> {
  protected:
    ~CampaignContentTest() override { core::PlayerGameData::ResetForNewRun(); }

    testing::TempDir dir;
};

TEST_P(CampaignContentTest, TheBotCompletesTheQuestWithTimeToSpare) {
    const CampaignQuest& quest = GetParam();
    HeadlessOptions options;
    options.ticks = kGameTicks;
    options.seed = quest.seed;
    options.scenario = quest.scenario;
    options.quest = quest.id;
    options.bot = true;
    options.campaignSkills = true;
    options.campaignBuyer = quest.buyer;
    options.dataFolder = dir.Path() / "data";
    options.progressFile = dir.Path() / "progress.sav";

    const auto out = RunHeadless(options);
    const auto& result = out["quest"]["result"];
    std::string open;
    for (const auto& goal : result["goals"]) {
        const auto name = goal["name"].get<std::string>();
        if (!goal["completed"].get<bool>()) {
            open += "\n  open: " + name;
            continue;
        }
        // A reached goal was met by what the run itself counted, by the
        // quest's end.
        EXPECT_EQ(NotMet(goal), "") << name;
        EXPECT_LE(N(goal["tick"]), N(result["tick"])) << name;
    }
    const std::string played = quest.asset + " (" + std::to_string(quest.id) + ", " +
                               BuyerName(quest.buyer) + " buyer, seed " +
                               std::to_string(quest.seed) + ") ";
    EXPECT_EQ(result["outcome"], "completed")
        << played << result["outcome"] << " at tick " << result["tick"] << open;
    if (result["outcome"] == "completed") {
        EXPECT_LE(N(result["tick"]), kGameTicks - kSpareTicks)
            << played << "completed with less than a minute to spare";
    }
    EXPECT_EQ(result["goals"].size(), out["quest"]["goals"]);
}

// The first quests teach the game: each asks for something a storm left to
// itself does not do (turning onto a named place, draining clouds, a landfall
// of the player's choosing), so none completes before the player has touched
// a button. Left alone, each storm dies at sea within the game.
TEST(CampaignFirstQuestsTest, WaitForThePlayer) {
    for (const std::int32_t id : {1, 2, 3}) {
        const testing::TempDir dir;
        HeadlessOptions options;
        options.ticks = kGameTicks;
        options.quest = id;
        options.campaignSkills = true;
        options.dataFolder = dir.Path() / "data";
        options.progressFile = dir.Path() / "progress.sav";
        const auto out = RunHeadless(options);
        core::PlayerGameData::ResetForNewRun();
        EXPECT_EQ(out["quest"]["result"]["outcome"], "failed")
            << "quest " << id << " at tick " << out["quest"]["result"]["tick"];
    }
}

// The check reads every goal type's measure: a goal is met by totals of five
// everywhere with the storm over its place, and not by totals of nothing.
TEST(CampaignGoalMeasuresTest, KnowEveryGoalType) {
    const auto totals = [](std::int64_t n, const char* place) {
        const Json sums{
            {"deaths", n}, {"flood", n}, {"structure", n}, {"prepared", n}, {"evacuated", n}};
        Json t = sums;
        t.update(Json{{"category", n},
                      {"tropicalStormCategory", n},
                      {"area", place},
                      {"country", place},
                      {"landfallCountries", n},
                      {"landfallProvinces", n},
                      {"cloudsDrained", n},
                      {"inArea", sums},
                      {"inCountry", sums},
                      {"placesHit", {{"areas", n}, {"countries", n}, {"provinces", n}}}});
        return t;
    };
    for (const auto& row : progression::GoalTypeRows()) {
        Json goal{
            {"type", row.name}, {"value", 1}, {"value2", 1}, {"textValue", "Cuba"}, {"tick", 9}};
        goal["totals"] = totals(5, "Cuba");
        EXPECT_EQ(NotMet(goal), "") << row.name;
        goal["totals"] = totals(0, "");
        EXPECT_TRUE(NotMet(goal).starts_with("reached at tick 9 with ")) << row.name;
    }
}

// Cases are named after the quest and the buyer, so a failure names them.
std::string CaseName(const ::testing::TestParamInfo<CampaignQuest>& param) {
    return param.param.asset + "_" + std::to_string(param.param.id) + "_" +
           BuyerName(param.param.buyer) + "_Seed" + std::to_string(param.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignContentTest, ::testing::ValuesIn(AllQuests()), CaseName);

}  // namespace
}  // namespace galewright::sim
