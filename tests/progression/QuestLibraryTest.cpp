#include "progression/QuestLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/JsonFields.h"
#include "platform/Resources.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

using galewright::testing::TempDir;

void WriteQuest(const std::filesystem::path& root, const std::string& path,
                const std::string& json) {
    const auto file = root / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

std::string QuestJson(int id, const std::string& goals) {
    return R"({"id": )" + std::to_string(id) +
           R"(, "questName": "Gulf Stream", "maxstrength": 7, "skillPoints": 5, "goals": [)" +
           goals + "]}";
}

TEST(QuestLibraryTest, LoadsAFolderSortedByIdAndSharesOneInstancePerFile) {
    TempDir dir;
    WriteQuest(dir.Path(), "Quests/Realistic/Cat1/b-second",
               R"({"id": 2, "questName": "Trade Winds", "maxstrength": 3, "skillPoints": 1,
                   "rewardSkills": ["VaporSiphon", "TightTurns"], "goals": []})");
    WriteQuest(dir.Path(), "Quests/Realistic/Cat1/a-third", QuestJson(3, ""));
    WriteQuest(dir.Path(), "Quests/Realistic/Cat1/c-first",
               QuestJson(1, R"({"name": "Reach Florida", "type": "HitArea", "textValue": "Florida"},
                            {"name": "Category 3", "type": "HurricaneCategory", "value": 3},
                            {"name": "Three areas", "type": "HitAreasWithCategory", "value": 2, "value2": 3})"));
    platform::Resources resources(dir.Path());
    QuestLibrary library(resources);
    const auto quests = library.LoadFolder(QuestLibrary::RealisticFolder(1));
    ASSERT_EQ(quests.size(), 3u);
    EXPECT_EQ(quests[0]->id, 1);
    EXPECT_EQ(quests[1]->id, 2);
    EXPECT_EQ(quests[2]->id, 3);
    const Quest& first = *quests[0];
    EXPECT_EQ(first.assetName, "c-first");
    EXPECT_EQ(first.questName, "Gulf Stream");
    EXPECT_EQ(first.type, QuestType::Goals);
    EXPECT_FALSE(first.historicalSpawn);
    ASSERT_EQ(first.goals.size(), 3u);  // in file order
    EXPECT_EQ(first.goals[0].type, GoalType::HitArea);
    EXPECT_EQ(first.goals[0].textValue, "Florida");
    EXPECT_EQ(first.goals[2].value2, 3);
    EXPECT_TRUE(first.rewardSkills.empty());
    EXPECT_EQ(quests[1]->rewardSkills, (std::vector<std::string>{"VaporSiphon", "TightTurns"}));

    quests[0]->completed = true;
    const auto again = library.LoadScenario(core::GameScenario::Realistic);
    ASSERT_EQ(again.size(), 3u);  // the other category folders are empty
    EXPECT_EQ(again[0].get(), quests[0].get());
    EXPECT_TRUE(again[0]->completed);
    EXPECT_TRUE(library.LoadScenario(core::GameScenario::RealisticFreeplay).empty());
}

TEST(QuestLibraryTest, EveryProblemIsReportedWithFileAndPointer) {
    TempDir dir;
    WriteQuest(dir.Path(), "Quests/GlobalWarming/Page1/broken",
               R"({"id": "101", "questName": "Rising Tide", "maxstrength": 0, "skillPoints": 5,
                   "historicalSpawn": "yes", "rewardSkills": ["Siphon", 3, "", "Siphon"],
                   "goals": [{"name": "Sink it", "type": "SinkCity", "value": 2.5},
                             {"name": "Flood", "type": "FloodCountry"},
                             {"name": "Flood", "type": "TotalFlood", "value": 10}]})");
    WriteQuest(dir.Path(), "Quests/GlobalWarming/Page1/syntax", "{ \"id\": 102, ");
    platform::Resources resources(dir.Path());
    QuestLibrary library(resources);
    try {
        (void)library.LoadFolder(QuestLibrary::GlobalWarmingFolder(1));
        FAIL() << "broken quest files must not load";
    } catch (const platform::DataLoadError& e) {
        const std::string text = e.what();
        const char* expected[] = {
            "Quests/GlobalWarming/Page1/broken.json: /id: expected a 32-bit whole number, found "
            "string",
            "broken.json: /maxstrength: expected a maximum strength above 0",
            "broken.json: /historicalSpawn: expected true or false",
            "broken.json: /rewardSkills/1: expected the asset name of a skill",
            "broken.json: /rewardSkills/2: expected the asset name of a skill",
            "broken.json: /rewardSkills/3: \"Siphon\" is listed twice",
            "broken.json: /goals/0/type: unknown goal type \"SinkCity\"",
            "broken.json: /goals/0/value: expected a 32-bit whole number, found 2.5",
            "broken.json: /goals/1/textValue: a FloodCountry goal needs the name of a place",
            "broken.json: /goals/2/name: another goal of this quest is already named \"Flood\"",
            "Quests/GlobalWarming/Page1/syntax.json: /: not valid JSON",
        };
        for (const char* line : expected)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST(GoalTypeTest, NamesRoundTripAndGroupsAreDisjointWhereTheyMustBe) {
    for (int i = 0; i < kGoalTypeCount; ++i) {
        const auto type = static_cast<GoalType>(i);
        EXPECT_EQ(ParseGoalType(ToString(type)), type);
        EXPECT_FALSE(IsAreaGoal(type) && IsCountryGoal(type)) << ToString(type);
    }
    EXPECT_FALSE(ParseGoalType("hitarea"));
    EXPECT_TRUE(NeedsPlace(GoalType::HitCountryWithCategory));
    EXPECT_FALSE(IsCountryGoal(GoalType::HitCountryWithCategory));  // compares names only
}

}  // namespace
}  // namespace galewright::progression
