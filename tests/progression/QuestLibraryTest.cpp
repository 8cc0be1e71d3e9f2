/*
 * Checks how quest files are loaded, validated and shared, mostly with files written to a
 * temporary folder. Loading a folder parses its files, gathers their problems into one
 * DataLoadError and hands out shared quests sorted by id. The library remembers quests between
 * calls, which is why a second load returns the same objects and a repeated id is refused across
 * folders. Place names are checked in a separate step, CheckPlaces, because that needs the map's
 * areas and countries.
 */
#include "progression/QuestLibrary.h"

#include <gtest/gtest.h>

#include <fstream>

#include "map/MapDataFile.h"
#include "platform/JsonFields.h"
#include "platform/Resources.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

using galewright::testing::TempDir;

// Takes the path relative to root and without its extension, as it adds ".json" itself. Missing
// parent folders are created, and the stream closes at the end of its statement, so the file is
// complete when the library reads it.
void WriteQuest(const std::filesystem::path& root, const std::string& path,
                const std::string& json) {
    const auto file = root / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

// The goals text is pasted between the brackets as it is: several goals need their own commas, and
// an empty string gives a quest with an empty goal list, which is valid.
std::string QuestJson(int id, const std::string& goals) {
    return R"({"id": )" + std::to_string(id) +
           R"(, "questName": "Gulf Stream", "maxstrength": 7, "skillPoints": 5, "goals": [)" +
           goals + "]}";
}

TEST(QuestLibraryTest, LoadsAFolderSortedByIdAndSharesOneInstancePerFile) {
    TempDir dir;
    // The ids are written in the order 2, 3, 1, and the file names in alphabetical order would
    // give 3, 2, 1. Neither matches the expected 1, 2, 3, so only a sort by id passes.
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
    // An ASSERT, since the lines below index the result and must not run on a shorter one.
    ASSERT_EQ(quests.size(), 3u);
    EXPECT_EQ(quests[0]->id, 1);
    EXPECT_EQ(quests[1]->id, 2);
    EXPECT_EQ(quests[2]->id, 3);
    const Quest& first = *quests[0];
    EXPECT_EQ(first.assetName, "c-first");
    EXPECT_EQ(first.questName, "Gulf Stream");
    // The file has no type, historicalSpawn or rewardSkills member, so this and the checks of
    // those two fields pin the defaults.
    EXPECT_EQ(first.type, QuestType::Goals);
    EXPECT_FALSE(first.historicalSpawn);
    ASSERT_EQ(first.goals.size(), 3u);  // in file order
    EXPECT_EQ(first.goals[0].type, GoalType::HitArea);
    EXPECT_EQ(first.goals[0].textValue, "Florida");
    EXPECT_EQ(first.goals[2].value2, 3);
    EXPECT_TRUE(first.rewardSkills.empty());
    EXPECT_EQ(quests[1]->rewardSkills, (std::vector<std::string>{"VaporSiphon", "TightTurns"}));

    // Marks the quest through the first result. The load by scenario below must then return the
    // same pointer with the mark set, where a fresh parse would have lost it.
    quests[0]->completed = true;
    const auto again = library.LoadScenario(core::GameScenario::Realistic);
    ASSERT_EQ(again.size(), 3u);  // the other category folders are empty
    EXPECT_EQ(again[0].get(), quests[0].get());
    EXPECT_TRUE(again[0]->completed);
    // A scenario without quest files gives an empty list and not an error.
    EXPECT_TRUE(library.LoadScenario(core::GameScenario::RealisticFreeplay).empty());
}

TEST(QuestLibraryTest, EveryProblemIsReportedWithFileAndPointer) {
    TempDir dir;
    // One file with many faults, to show that validation goes on after the first. The skill list
    // holds a number, an empty name and a repeat, each reported under its own index, and the last
    // two goals share a name.
    WriteQuest(dir.Path(), "Quests/GlobalWarming/Page1/broken",
               R"({"id": "101", "questName": "Rising Tide", "maxstrength": 0, "skillPoints": 5,
                   "historicalSpawn": "yes", "rewardSkills": ["Siphon", 3, "", "Siphon"],
                   "goals": [{"name": "Sink it", "type": "SinkCity", "value": 2.5},
                             {"name": "Flood", "type": "FloodCountry"},
                             {"name": "Flood", "type": "TotalFlood", "value": 10}]})");
    WriteQuest(dir.Path(), "Quests/GlobalWarming/Page1/syntax", "{ \"id\": 102, ");
    // A number beyond even a double stops the parser as a syntax error does.
    WriteQuest(dir.Path(), "Quests/GlobalWarming/Page1/vast", "{ \"id\": 1e400 }");
    platform::Resources resources(dir.Path());
    QuestLibrary library(resources);
    try {
        (void)library.LoadFolder(QuestLibrary::GlobalWarmingFolder(1));
        FAIL() << "broken quest files must not load";
    } catch (const platform::DataLoadError& e) {
        // The text is searched line by line, so this test fixes the wording of each problem but
        // not the order in which they appear.
        const std::string text = e.what();
        const char* expected[] = {
            ("Quests/GlobalWarming/Page1/broken.json: /id: expected a whole number from 1 to "
             "1000000, found string"),
            "broken.json: /maxstrength: expected a whole number from 1 to 12, found 0",
            "broken.json: /historicalSpawn: expected true or false",
            "broken.json: /rewardSkills/1: expected the asset name of a skill",
            "broken.json: /rewardSkills/2: expected the asset name of a skill",
            "broken.json: /rewardSkills/3: \"Siphon\" is listed twice",
            "broken.json: /goals/0/type: unknown goal type \"SinkCity\"",
            "broken.json: /goals/1/value: missing",
            "broken.json: /goals/1/textValue: missing",
            "broken.json: /goals/2/name: another goal of this quest is already named \"Flood\"",
            "Quests/GlobalWarming/Page1/syntax.json: /: not valid JSON",
            "Quests/GlobalWarming/Page1/vast.json: /: not valid JSON",
        };
        // EXPECT lets the loop go on, so one run shows each missing line along with the full text.
        for (const char* line : expected)
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

// One quest with one goal; the fields not given are those of a sound quest.
std::string OneGoalQuest(const std::string& goal, const std::string& extra = "",
                         int maxstrength = 7) {
    // The extra text goes directly after the maxstrength number, so it has to begin with a comma,
    // as in , "maxStrength": 9.
    return R"({"id": 3, "questName": "Q", "skillPoints": 2, "maxstrength": )" +
           std::to_string(maxstrength) + extra + R"(, "goals": [)" + goal + "]}";
}

TEST(QuestLibraryTest, RefusesValuesTheGameCannotUseEachWithItsPointer) {
    // The problem is the message without its "Q.json: " prefix, which the loop below adds.
    struct Case {
        std::string json;
        std::string problem;
    };
    // The largest signed 32-bit value, the upper limit for plain goal amounts.
    const std::string max = "2147483647";
    // Each case carries exactly one fault, because the loop accepts just one problem per quest. In
    // the maxstrength cases a hurricane goal of category c needs c + 2: category 3 needs 5,
    // category 5 needs 7. That is why category 10 still loads with the highest maxstrength, 12.
    // Member names are case-sensitive, and a member that the goal's type does not use counts as
    // unknown. The 20-digit value must be reported in full, not wrapped into a small or negative
    // number.
    const std::vector<Case> cases = {
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths", "value": 5})",
                      R"(, "maxStrength": 9)"),
         "/maxStrength: unknown member"},
        {OneGoalQuest(R"({"name": "g", "type": "HitAreasWithCategory", "value": 1, "value2": 2,
                        "valu2": 3})"),
         "/goals/0/valu2: unknown member"},
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths", "value": 5, "textValue": "Cuba"})"),
         "/goals/0/textValue: unknown member"},
        {OneGoalQuest(R"({"name": "g", "type": "HitArea", "textValue": "Cuba", "value": 2})"),
         "/goals/0/value: unknown member"},
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths", "value2": 5, "value": 1})"),
         "/goals/0/value2: unknown member"},
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths"})"), "/goals/0/value: missing"},
        {OneGoalQuest(R"({"name": "g", "type": "HitCountriesWithCategory", "value": 1})"),
         "/goals/0/value2: missing"},
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths", "value": -5})"),
         "/goals/0/value: expected a whole number from 0 to " + max + ", found -5"},
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths", "value": 18446744073709551615})"),
         "/goals/0/value: expected a whole number from 0 to " + max +
             ", found 18446744073709551615"},
        {OneGoalQuest(R"({"name": "g", "type": "HitAreasWithCategory", "value": 1,
                        "value2": -2})"),
         "/goals/0/value2: expected a whole number from 0 to " + max + ", found -2"},
        {OneGoalQuest(R"({"name": "g", "type": "HurricaneCategory", "value": 11})", "", 12),
         "/goals/0/value: expected a whole number from 0 to 10, found 11"},
        {OneGoalQuest(R"({"name": "g", "type": "TropicalCategory", "value": 3})"),
         "/goals/0/value: expected a whole number from 0 to 2, found 3"},
        {OneGoalQuest(R"({"name": "g", "type": "HurricaneCategory", "value": 3})", "", 4),
         "/maxstrength: expected at least 5, which /goals/0 (category 3) needs, found 4"},
        {OneGoalQuest(R"({"name": "g", "type": "HitCountryWithCategory", "value": 5,
                        "textValue": "Cuba"})",
                      "", 6),
         "/maxstrength: expected at least 7, which /goals/0 (category 5) needs, found 6"},
        {OneGoalQuest(R"({"name": "g", "type": "HitProvincesWithCategory", "value": 1,
                        "value2": 2})",
                      "", 2),
         "/maxstrength: expected at least 3, which /goals/0 (category 1) needs, found 2"},
        {OneGoalQuest(R"({"name": "g", "type": "TropicalCategory", "value": 2})", "", 1),
         "/maxstrength: expected at least 2, which /goals/0 (a tropical storm) needs, found 1"},
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths", "value": 5})", "", 13),
         "/maxstrength: expected a whole number from 1 to 12, found 13"},
        {OneGoalQuest(R"({"name": "g", "type": "TotalDeaths", "value": 5})",
                      R"(, "skillPoints2": 1)"),
         "/skillPoints2: unknown member"},
        {R"({"id": 3, "questName": "Q", "skillPoints": -1, "maxstrength": 7, "goals": []})",
         "/skillPoints: expected a whole number from 0 to 1000, found -1"},
        {R"({"id": 3, "questName": "Q", "skillPoints": 1, "maxstrength": 7, "goals": [7]})",
         "/goals/0: expected a goal object, found integer"},
        {OneGoalQuest(R"({"name": "g", "type": "HitArea", "textValue": ""})"),
         "/goals/0/textValue: a HitArea goal needs the name of a place"},
    };
    // The highest values each kind of goal can still be reached with load.
    (void)QuestLibrary::Parse(
        OneGoalQuest(R"({"name": "a", "type": "HurricaneCategory", "value": 10},
                     {"name": "b", "type": "TropicalCategory", "value": 2},
                     {"name": "c", "type": "TotalDeaths", "value": 2147483647})",
                     "", 12),
        "Q.json", "Q");
    for (const auto& c : cases) {
        // Adds the quest's JSON to a failure message, since the cases share the same check lines.
        SCOPED_TRACE(c.json);
        try {
            (void)QuestLibrary::Parse(c.json, "Q.json", "Q");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::DataLoadError& e) {
            // Exactly one problem: a second would mean that one fault sets off a follow-on
            // message. It also guards the index on the next line.
            ASSERT_EQ(e.Problems().size(), 1u) << e.what();
            EXPECT_EQ(e.Problems()[0], "Q.json: " + c.problem);
        }
    }
}

TEST(QuestLibraryTest, AQuestIdIsUniqueOverEveryFolder) {
    TempDir dir;
    WriteQuest(dir.Path(), "Quests/Realistic/Cat1/First", QuestJson(3, ""));
    WriteQuest(dir.Path(), "Quests/Realistic/Cat2/Again", QuestJson(3, ""));
    WriteQuest(dir.Path(), "Quests/GlobalWarming/Page1/Flooded", QuestJson(3, ""));
    platform::Resources resources(dir.Path());
    QuestLibrary library(resources);
    // This load makes First.json the owner of id 3 in the library; the loads below must come after
    // it.
    ASSERT_EQ(library.LoadFolder(QuestLibrary::RealisticFolder(1)).size(), 1u);
    // The second round still has to name First.json and not Again.json, so a refused file must not
    // take over the id. The second folder belongs to another scenario, which shows that ids are
    // not counted per scenario.
    for (const auto& [folder, file] :
         {std::pair{QuestLibrary::RealisticFolder(2), "Quests/Realistic/Cat2/Again.json"},
          std::pair{QuestLibrary::GlobalWarmingFolder(1),
                    "Quests/GlobalWarming/Page1/Flooded.json"}}) {
        try {
            (void)library.LoadFolder(folder);
            ADD_FAILURE() << folder << " loaded a second quest 3";
        } catch (const platform::DataLoadError& e) {
            // Compares the whole message, so the error may hold this one problem and nothing else.
            EXPECT_STREQ(e.what(), (std::string(file) + ": /id: quest id 3 is already used by "
                                                        "Quests/Realistic/Cat1/First.json")
                                       .c_str());
        }
    }
}

TEST(QuestLibraryTest, AGoalsPlaceMustBeAnAreaOrACountryOfTheMapAsItsTypeAsks) {
    TempDir dir;
    // Goals a and c name places of the right kind. Goal b names a place on neither list, d gives
    // an area where a country is needed, e the reverse, and f takes no place.
    WriteQuest(dir.Path(), "Quests/Realistic/Cat1/Places",
               QuestJson(1, R"({"name": "a", "type": "HitArea", "textValue": "Florida"},
                            {"name": "b", "type": "HitArea", "textValue": "Atlantis"},
                            {"name": "c", "type": "EvacuateCountry", "value": 1,
                             "textValue": "United States of America"},
                            {"name": "d", "type": "HitCountryWithCategory", "value": 1,
                             "textValue": "Florida"},
                            {"name": "e", "type": "PrepareArea", "value": 1,
                             "textValue": "United States of America"},
                            {"name": "f", "type": "TotalDeaths", "value": 1})"));
    platform::Resources resources(dir.Path());
    QuestLibrary library(resources);
    // Loading succeeds despite the wrong places, as the loader has no map to compare with. Code
    // that wants them checked has to call CheckPlaces afterwards.
    const auto quests = library.LoadFolder(QuestLibrary::RealisticFolder(1));
    // Areas come first, then countries. The two lists are kept apart so that a name of the wrong
    // kind is refused even though the map has it.
    const QuestLibrary::Places places{{"Florida", "Texas"}, {"United States of America"}};
    try {
        library.CheckPlaces(quests, places);
        FAIL() << "goals off the map passed";
    } catch (const platform::DataLoadError& e) {
        const std::string file = "Quests/Realistic/Cat1/Places.json: ";
        // Comparing the full list also proves that goals 0, 2 and 5 raise nothing and that
        // problems follow the order of the goals.
        EXPECT_EQ(e.Problems(),
                  (std::vector<std::string>{
                      file + "/goals/1/textValue: expected the name of an area on the scenario's "
                             "map, found \"Atlantis\"",
                      file + "/goals/3/textValue: expected the name of a country on the "
                             "scenario's map, found \"Florida\"",
                      file + "/goals/4/textValue: expected the name of an area on the scenario's "
                             "map, found \"United States of America\"",
                  }));
    }
}

// Every committed quest names only places of its own scenario's map.
TEST(QuestLibraryTest, TheGamesQuestsNamePlacesOfTheirScenariosMap) {
    const platform::Resources resources(testing::AssetsFolder());
    QuestLibrary library(resources);
    for (const auto& [scenario, mapFile] :
         {std::pair{core::GameScenario::Realistic, "Maps/Realistic/Realistic"},
          std::pair{core::GameScenario::GlobalWarming, "Maps/GlobalWarming/GlobalWarming"}}) {
        // Built anew for each scenario, so a place found only on one map cannot excuse a quest of
        // the other.
        QuestLibrary::Places places;
        // Each map area supplies its own name and that of its country, so the country list needs
        // no source of its own.
        for (const auto& area : map::MapDataFile::Read(resources.RequireText(mapFile), mapFile)) {
            places.areas.insert(area.Name);
            places.countries.insert(area.Country);
        }
        const auto quests = library.LoadScenario(scenario);
        // An empty result would pass CheckPlaces without testing anything; this lower bound
        // prevents that.
        EXPECT_GE(quests.size(), 5u);
        EXPECT_NO_THROW(library.CheckPlaces(quests, places)) << mapFile;
    }
}

TEST(GoalTypeTest, NamesRoundTripAndGroupsAreDisjointWhereTheyMustBe) {
    // Relies on the enum values running from 0 to kGoalTypeCount - 1 without gaps. A new goal type
    // is covered here once the count includes it, and then needs a name that parses back.
    for (int i = 0; i < kGoalTypeCount; ++i) {
        const auto type = static_cast<GoalType>(i);
        EXPECT_EQ(ParseGoalType(ToString(type)), type);
        EXPECT_FALSE(IsAreaGoal(type) && IsCountryGoal(type)) << ToString(type);
    }
    // Parsing is case-sensitive and gives an empty result for an unknown name.
    EXPECT_FALSE(ParseGoalType("hitarea"));
    // This type needs a textValue yet stands outside the country group, so IsCountryGoal alone
    // does not tell which goals name a country. CheckPlaces must still refuse an area name for it,
    // as goal d shows in the test of places.
    EXPECT_TRUE(NeedsPlace(GoalType::HitCountryWithCategory));
    EXPECT_FALSE(IsCountryGoal(GoalType::HitCountryWithCategory));  // compares names only
}

}  // namespace
}  // namespace galewright::progression
