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
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "core/PlayerGameData.h"
#include "platform/Resources.h"
#include "progression/CampaignSkills.h"
#include "progression/GoalType.h"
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
};

std::string BuyerName(CampaignBuyer buyer) {
    return buyer == CampaignBuyer::Useful ? "Useful" : "Adversarial";
}

// Shown when a case fails.
void PrintTo(const CampaignQuest& quest, std::ostream* os) {
    *os << quest.asset << " (" << quest.id << ", " << BuyerName(quest.buyer) << " buyer)";
}

// Every quest of the two scenarios, in campaign order, with each buyer.
std::vector<CampaignQuest> AllQuests() {
    const platform::Resources resources(testing::AssetsFolder());
    progression::QuestLibrary library(resources);
    std::vector<CampaignQuest> quests;
    for (const auto buyer : {CampaignBuyer::Useful, CampaignBuyer::Adversarial}) {
        for (const auto scenario :
             {core::GameScenario::Realistic, core::GameScenario::GlobalWarming}) {
            for (const auto& quest : library.LoadScenario(scenario)) {
                quests.push_back({scenario, quest->id, quest->assetName, buyer});
            }
        }
    }
    return quests;
}

// One game of a quest: ten minutes at normal speed.
constexpr std::int64_t kGameTicks = 18000;

using Json = nlohmann::ordered_json;

// What a goal of each type measures, read from the run's own totals at the
// tick it was reached, and the goal's threshold for it: "value", "value2", or
// 1 for the storm being over the place the goal names.
struct GoalMeasure {
    const char* type;
    std::int64_t (*measure)(const Json& totals, const Json& goal);
    const char* threshold;
};

std::int64_t N(const Json& value) {
    return value.get<std::int64_t>();
}
// The storm's category while it is over the place, else -1.
std::int64_t CategoryOver(const Json& t, const Json& g, const char* place) {
    return t[place] == g["textValue"] ? N(t["category"]) : -1;
}
std::int64_t Over(const Json& t, const Json& g, const char* place) {
    return t[place] == g["textValue"] ? 1 : 0;
}

const GoalMeasure kGoalMeasures[] = {
    {"HurricaneCategory", [](const Json& t, const Json&) { return N(t["category"]); }, "value"},
    {"TropicalCategory", [](const Json& t, const Json&) { return N(t["tropicalStormCategory"]); },
     "value"},
    {"CountryLandfall", [](const Json& t, const Json&) { return N(t["landfallCountries"]); },
     "value"},
    {"TotalStructure", [](const Json& t, const Json&) { return N(t["structure"]); }, "value"},
    {"TotalFlood", [](const Json& t, const Json&) { return N(t["flood"]); }, "value"},
    {"TotalDeaths", [](const Json& t, const Json&) { return N(t["deaths"]); }, "value"},
    {"ProvinceLandfall", [](const Json& t, const Json&) { return N(t["landfallProvinces"]); },
     "value"},
    {"HitCountryWithCategory",
     [](const Json& t, const Json& g) { return CategoryOver(t, g, "country"); }, "value"},
    {"HitAreaWithCategory", [](const Json& t, const Json& g) { return CategoryOver(t, g, "area"); },
     "value"},
    {"CollectWaterVapor", [](const Json& t, const Json&) { return N(t["cloudsDrained"]); },
     "value"},
    {"EvacuateArea", [](const Json& t, const Json&) { return N(t["inArea"]["evacuated"]); },
     "value"},
    {"EvacuateCountry", [](const Json& t, const Json&) { return N(t["inCountry"]["evacuated"]); },
     "value"},
    {"TotalDamageCountry",
     [](const Json& t, const Json&) {
         return N(t["inCountry"]["flood"]) + N(t["inCountry"]["structure"]);
     },
     "value"},
    {"TotalDamageArea",
     [](const Json& t, const Json&) {
         return N(t["inArea"]["flood"]) + N(t["inArea"]["structure"]);
     },
     "value"},
    {"TotalKillsCountry", [](const Json& t, const Json&) { return N(t["inCountry"]["deaths"]); },
     "value"},
    {"TotalKillsArea", [](const Json& t, const Json&) { return N(t["inArea"]["deaths"]); },
     "value"},
    {"TotalDamage", [](const Json& t, const Json&) { return N(t["flood"]) + N(t["structure"]); },
     "value"},
    {"PrepareArea", [](const Json& t, const Json&) { return N(t["inArea"]["prepared"]); }, "value"},
    {"PrepareCountry", [](const Json& t, const Json&) { return N(t["inCountry"]["prepared"]); },
     "value"},
    {"HitAreasWithCategory", [](const Json& t, const Json&) { return N(t["placesHit"]["areas"]); },
     "value2"},
    {"HitCountriesWithCategory",
     [](const Json& t, const Json&) { return N(t["placesHit"]["countries"]); }, "value2"},
    {"HitProvincesWithCategory",
     [](const Json& t, const Json&) { return N(t["placesHit"]["provinces"]); }, "value2"},
    {"TotalPrepared", [](const Json& t, const Json&) { return N(t["prepared"]); }, "value"},
    {"TotalEvacuated", [](const Json& t, const Json&) { return N(t["evacuated"]); }, "value"},
    {"FloodArea", [](const Json& t, const Json&) { return N(t["inArea"]["flood"]); }, "value"},
    {"FloodCountry", [](const Json& t, const Json&) { return N(t["inCountry"]["flood"]); },
     "value"},
    {"DamageArea", [](const Json& t, const Json&) { return N(t["inArea"]["structure"]); }, "value"},
    {"DamageCountry", [](const Json& t, const Json&) { return N(t["inCountry"]["structure"]); },
     "value"},
    {"HitArea", [](const Json& t, const Json& g) { return Over(t, g, "area"); }, nullptr},
    {"HitCountry", [](const Json& t, const Json& g) { return Over(t, g, "country"); }, nullptr},
};

// Why the run's own totals say a reached goal was not met, or nothing.
std::string NotMet(const Json& goal) {
    const auto* m = std::find_if(std::begin(kGoalMeasures), std::end(kGoalMeasures),
                                 [&](const GoalMeasure& g) { return goal["type"] == g.type; });
    if (m == std::end(kGoalMeasures)) return "a goal type the check does not know";
    const Json& totals = goal["totals"];
    if (!totals.is_object()) return "reached without a record of the run's totals";
    const std::int64_t measure = m->measure(totals, goal);
    const std::int64_t threshold = m->threshold ? N(goal[m->threshold]) : 1;
    if (measure >= threshold) return {};
    return "reached at tick " + goal["tick"].dump() + " with " + std::to_string(measure) +
           " where it needs " + std::to_string(threshold) + " (" + totals.dump() + ")";
}

class CampaignContentTest : public ::testing::TestWithParam<CampaignQuest> {
  protected:
    ~CampaignContentTest() override { core::PlayerGameData::ResetForNewRun(); }

    testing::TempDir dir;
};

TEST_P(CampaignContentTest, TheBotCompletesTheQuestWithinOneGame) {
    const CampaignQuest& quest = GetParam();
    HeadlessOptions options;
    options.ticks = kGameTicks;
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
    EXPECT_EQ(result["outcome"], "completed")
        << quest.asset << " (" << quest.id << ", " << BuyerName(quest.buyer) << " buyer) "
        << result["outcome"] << " at tick " << result["tick"] << open;
    EXPECT_EQ(result["goals"].size(), out["quest"]["goals"]);
}

TEST(CampaignGoalMeasuresTest, KnowEveryGoalType) {
    std::set<std::string> types;
    for (const GoalMeasure& m : kGoalMeasures) EXPECT_TRUE(types.insert(m.type).second) << m.type;
    EXPECT_EQ(types.size(), static_cast<std::size_t>(progression::kGoalTypeCount));
    for (int i = 0; i < progression::kGoalTypeCount; ++i) {
        EXPECT_TRUE(types.contains(
            std::string(progression::ToString(static_cast<progression::GoalType>(i)))));
    }
}

// Cases are named after the quest and the buyer, so a failure names them.
std::string CaseName(const ::testing::TestParamInfo<CampaignQuest>& param) {
    return param.param.asset + "_" + std::to_string(param.param.id) + "_" +
           BuyerName(param.param.buyer);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignContentTest, ::testing::ValuesIn(AllQuests()), CaseName);

}  // namespace
}  // namespace galewright::sim
