// The options the game and the headless runner share: both read them alike
// and word a wrong one alike.
#include "scenes/GameStartOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Resources.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "testing/TestSupport.h"

namespace galewright::scenes {
namespace {

using platform::CommandLine;

TEST(GameStartOptionsTest, BothExecutablesReadTheSharedOptionsAndNameAnUnknownScenarioAlike) {
    for (const char* program : {"galewright", "galewright-sim"}) {
        CommandLine cli(program, "",
                        GameStartOptions::With({{"own", CommandLine::Kind::Flag, "", ""}}));
        ASSERT_FALSE(
            cli.Parse({"--scenario", "GlobalWarming", "--quest", "3", "--seed", "7", "--own"}));
        GameStartOptions start;
        ASSERT_FALSE(GameStartOptions::Read(cli, start));
        EXPECT_EQ(start.scenario, core::GameScenario::GlobalWarming);
        EXPECT_EQ(start.quest, 3);
        EXPECT_EQ(start.seed, 7u);

        ASSERT_FALSE(cli.Parse({}));
        ASSERT_FALSE(GameStartOptions::Read(cli, start));
        EXPECT_FALSE(start.scenario || start.quest || start.seed);

        ASSERT_FALSE(cli.Parse({"--scenario", "Nowhere"}));
        EXPECT_EQ(
            GameStartOptions::Read(cli, start),
            std::string(program) +
                ": invalid value 'Nowhere' for --scenario (expected Realistic, GlobalWarming, "
                "RealisticFreeplay or GlobalWarmingFreeplay)");
    }
}

TEST(GameStartOptionsTest, AnUnknownQuestIsToldWithTheScenariosQuests) {
    const platform::Resources resources(testing::AssetsFolder());
    progression::QuestLibrary library(resources);
    std::string error;
    const auto quest =
        GameStartOptions::FindQuest(library, core::GameScenario::Realistic, 2, error);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->id, 2);
    EXPECT_FALSE(GameStartOptions::FindQuest(library, core::GameScenario::Realistic, 0, error));
    EXPECT_EQ(error.rfind("unknown quest id 0 for --quest (the Realistic quests are ", 0), 0u)
        << error;
    EXPECT_FALSE(
        GameStartOptions::FindQuest(library, core::GameScenario::RealisticFreeplay, 1, error));
    EXPECT_EQ(error, "unknown quest id 1 for --quest (RealisticFreeplay has no quests)");
}

}  // namespace
}  // namespace galewright::scenes
