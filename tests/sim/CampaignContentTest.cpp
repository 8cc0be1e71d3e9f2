// The campaign's content check: every quest of both scenarios is played
// headless by the quest bot, owning the skills the quests before it gave and
// paid for, and must be completed within one game. It is played twice: with
// the skills a player who buys well owns, and with those of a player who
// always buys the least useful skill the tree lets them afford, so that no
// way of spending the points can leave the campaign unfinishable. A quest the
// bot cannot complete is a content fault (or a bot fault) to fix before
// release.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "core/PlayerGameData.h"
#include "platform/Resources.h"
#include "progression/CampaignSkills.h"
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
        if (!goal["completed"].get<bool>()) open += "\n  open: " + goal["name"].get<std::string>();
    }
    EXPECT_EQ(result["outcome"], "completed")
        << quest.asset << " (" << quest.id << ", " << BuyerName(quest.buyer) << " buyer) "
        << result["outcome"] << " at tick " << result["tick"] << open;
    EXPECT_LE(out["ticks"].get<std::int64_t>(), kGameTicks);
}

// Cases are named after the quest and the buyer, so a failure names them.
std::string CaseName(const ::testing::TestParamInfo<CampaignQuest>& param) {
    return param.param.asset + "_" + std::to_string(param.param.id) + "_" +
           BuyerName(param.param.buyer);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignContentTest, ::testing::ValuesIn(AllQuests()), CaseName);

}  // namespace
}  // namespace galewright::sim
