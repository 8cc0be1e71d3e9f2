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

// The program name is the only thing that changes between the two rounds, so a wrong option must
// be refused in the same words by both, apart from the name at the front.
TEST(GameStartOptionsTest, BothExecutablesReadTheSharedOptionsAndNameAnUnknownScenarioAlike) {
    for (const char* program : {"galewright", "galewright-sim"}) {
        CommandLine cli(program, "",
                        GameStartOptions::With({{"own", CommandLine::Kind::Flag, "", ""}}));
        // The executable's own flag is mixed in with the shared options, so With has to keep both
        // sets known to one parser.
        ASSERT_TRUE(
            cli.Parse({"--scenario", "GlobalWarming", "--quest", "3", "--seed", "7", "--own"}));
        auto read = GameStartOptions::Read(cli);
        ASSERT_TRUE(read);
        EXPECT_EQ(read.Value().scenario, core::GameScenario::GlobalWarming);
        EXPECT_EQ(read.Value().quest, 3);
        EXPECT_EQ(read.Value().seed, 7u);

        // The same parser is used again with no arguments. All three values must come back empty,
        // so nothing from the parse before may linger.
        ASSERT_TRUE(cli.Parse({}));
        read = GameStartOptions::Read(cli);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read.Value().scenario || read.Value().quest || read.Value().seed);

        ASSERT_TRUE(cli.Parse({"--scenario", "Nowhere"}));
        // Parse takes any text for the scenario; it is Read that turns down a name it does not
        // know.
        read = GameStartOptions::Read(cli);
        ASSERT_FALSE(read);
        EXPECT_EQ(
            read.Error(),
            std::string(program) +
                ": invalid value 'Nowhere' for --scenario (expected Realistic, GlobalWarming, "
                "RealisticFreeplay or GlobalWarmingFreeplay)");
    }
}

TEST(GameStartOptionsTest, AnUnknownQuestIsToldWithTheScenariosQuests) {
    const platform::Resources resources(testing::AssetsFolder());
    progression::QuestLibrary library(resources);
    auto quest = GameStartOptions::FindQuest(library, core::GameScenario::Realistic, 2);
    ASSERT_TRUE(quest);
    ASSERT_TRUE(quest.Value());
    EXPECT_EQ(quest.Value()->id, 2);
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // message begins and leaves the list of ids after it open.
    quest = GameStartOptions::FindQuest(library, core::GameScenario::Realistic, 0);
    ASSERT_FALSE(quest);
    EXPECT_EQ(quest.Error().rfind("unknown quest id 0 for --quest (the Realistic quests are ", 0),
              0u)
        << quest.Error();
    quest = GameStartOptions::FindQuest(library, core::GameScenario::RealisticFreeplay, 1);
    ASSERT_FALSE(quest);
    EXPECT_EQ(quest.Error(), "unknown quest id 1 for --quest (RealisticFreeplay has no quests)");
}

}  // namespace
}  // namespace galewright::scenes
