/*
 * Plays the game without a window and checks the JSON that RunHeadless returns: the quest's
 * outcome, the storm's skills, and the progress carried from one run to the next. Most tests build
 * options on the shared fixture, some write an encrypted save first, and then they run the game
 * inside the test process. The save has to be in place before the run, which reads it at the start
 * and leaves its own progress in the same file. The last test starts the built runner as a
 * separate process instead, since it checks exit status and error text.
 */
#include "HeadlessRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/PlayerGameData.h"
#include "platform/AtomicFile.h"
#include "platform/Resources.h"
#include "platform/SaveGameFile.h"
#include "progression/PlayerDataManager.h"
#include "progression/SavePassword.h"
#include "testing/TestSupport.h"

namespace galewright::sim {
namespace {

class HeadlessRunTest : public ::testing::Test {
  protected:
    // The reset is a static call on state that outlives the fixture, so the next test in this
    // process would otherwise inherit it. In the destructor it also runs after a fatal assertion.
    ~HeadlessRunTest() override { core::PlayerGameData::ResetForNewRun(); }

    // Thirty ticks suit tests that only look at how a run starts; those that play a quest out
    // raise the limit. Both paths lie in the temporary folder, so no real save is touched.
    [[nodiscard]] HeadlessOptions Options(std::int64_t quest) const {
        HeadlessOptions options;
        options.ticks = 30;
        options.quest = quest;
        options.dataFolder = dir.Path() / "data";
        options.progressFile = dir.Path() / "progress.sav";
        return options;
    }

    // Writes a record into the save file, as an earlier version of the game did.
    void WriteProgress(const char* record) const {
        // The password comes from the same assets the game uses, so the run can decrypt what is
        // written here.
        const platform::Resources resources(testing::AssetsFolder());
        platform::SaveGameFile file(dir.Path() / "progress.sav",
                                    {progression::SavePassword::Load(resources).Value()});
        (void)file.Load();
        file.Set(progression::PlayerDataManager::PlayerDataSaveGameName,
                 nlohmann::ordered_json::parse(record));
        // A fatal assertion can only stand in a function returning void, and it leaves this
        // helper, not the calling test.
        ASSERT_TRUE(file.Save());
    }

    testing::TempDir dir;
};

TEST_F(HeadlessRunTest, PlaysTheQuestFromItsSpawnAndWritesTheProgressEncrypted) {
    auto options = Options(1);
    // An upper bound, not a length: the run must end earlier, by completing the quest.
    options.ticks = 18000;
    options.bot = true;  // with no skills at all
    const auto out = RunHeadless(options);
    EXPECT_EQ(out["quest"]["id"], 1);
    EXPECT_EQ(out["quest"]["name"], "Bahama Banks");
    EXPECT_EQ(out["quest"]["result"]["outcome"], "completed");
    EXPECT_EQ(out["quest"]["result"]["goals"][0]["completed"], true);
    EXPECT_LT(out["ticks"], 18000);                   // the game ends with the quest
    EXPECT_EQ(out["storm"]["spawn"], "BahamaBanks");  // the quest's historical point
    EXPECT_EQ(out["progress"]["skillPoints"], 2);     // paid once, and saved
    EXPECT_EQ(out["progress"]["completedQuests"], nlohmann::ordered_json::array({1}));

    const auto bytes = platform::ReadWholeFile(dir.Path() / "progress.sav");
    ASSERT_TRUE(bytes);
    // These are key names of the record, which would show up as they are if the save were plain
    // JSON.
    for (const char* text : {"SkillPoints", "CompletedQuests", "PurchasedSkills", "player-save"}) {
        EXPECT_EQ(bytes->find(text), std::string::npos) << text;
    }
    // The same arguments give the same output.
    options.progressFile = dir.Path() / "second.sav";
    // The new progress file matters: progress.sav now holds quest 1 and its 2 points, so a run on
    // it would start from different progress.
    EXPECT_EQ(RunHeadless(options).dump(), out.dump());
}

TEST_F(HeadlessRunTest, ReadsTheProgressFileItIsGiven) {
    WriteProgress(
        R"({"SkillPoints": 4, "CompletedQuests": [1, 2], "PurchasedSkills": ["StormSurge"]})");
    const auto out = RunHeadless(Options(3));
    EXPECT_EQ(out["progress"]["skillPoints"], 4);
    EXPECT_EQ(out["progress"]["completedQuests"], nlohmann::ordered_json::parse("[1, 2]"));
    // Without --skills the storm owns the saved skills: bought, then given.
    EXPECT_EQ(out["skills"], nlohmann::ordered_json::parse(
                                 R"(["StormSurge", "WarmWaterFeeding", "VaporSiphon"])"));
    EXPECT_EQ(out["progress"]["notices"], 0);
}

// A save from before quest 1 gave the storm its growth: quest 1 done, its 2
// points spent on the Strength tab's openers. Loaded now, the storm owns
// quest 1's reward skills and completes quest 2, which it never could.
TEST_F(HeadlessRunTest, AStrandedSaveCompletesTheNextQuest) {
    WriteProgress(
        R"({"SkillPoints": 0, "CompletedQuests": [1], "PurchasedSkills": ["ShearingWinds", "StormSurge"]})");
    auto options = Options(2);
    options.ticks = 18000;
    options.bot = true;
    const auto out = RunHeadless(options);
    // The two bought skills keep their saved order, and the two from quest 1, absent from the
    // record, follow them.
    EXPECT_EQ(out["skills"],
              nlohmann::ordered_json::parse(
                  R"(["ShearingWinds", "StormSurge", "WarmWaterFeeding", "VaporSiphon"])"));
    EXPECT_EQ(out["quest"]["result"]["outcome"], "completed");
    EXPECT_EQ(out["progress"]["completedQuests"], nlohmann::ordered_json::parse("[1, 2]"));
    // The save started at 0, so a total of 2 also shows that quest 1 was not paid again.
    EXPECT_EQ(out["progress"]["skillPoints"], 2);  // quest 2's points, to spend at last
}

TEST_F(HeadlessRunTest, UnknownQuestIsAnOptionErrorNamingIt) {
    struct Case {
        core::GameScenario scenario;
        std::int64_t quest;
    };
    // Ids belong to a scenario: 3 and 1 are accepted by other tests here, but not under
    // GlobalWarming or RealisticFreeplay.
    for (const Case c :
         {Case{core::GameScenario::Realistic, 101}, Case{core::GameScenario::Realistic, 0},
          Case{core::GameScenario::GlobalWarming, 3},
          Case{core::GameScenario::RealisticFreeplay, 1}}) {
        HeadlessOptions options = Options(c.quest);
        options.scenario = c.scenario;
        try {
            (void)RunHeadless(options);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "quest " << c.quest << " was accepted";
        } catch (const HeadlessOptionError& e) {
            EXPECT_NE(std::string(e.what()).find("unknown quest id " + std::to_string(c.quest)),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(HeadlessRunTest, CampaignSkillsAreWhatTheEarlierQuestsGaveAndTheBuyerBought) {
    struct Case {
        progression::CampaignBuyer buyer;
        const char* skills;
    };
    // Quest 2 has one quest before it. Its two reward skills come first in both lists, then the
    // two the buyer chose; a loaded save lists bought skills first.
    for (const Case c :
         {Case{progression::CampaignBuyer::Useful,
               R"(["WarmWaterFeeding", "VaporSiphon", "StormSurge", "ShearingWinds"])"},
          Case{progression::CampaignBuyer::Adversarial,
               R"(["WarmWaterFeeding", "VaporSiphon", "Complacency", "PanicBuying"])"}}) {
        HeadlessOptions options = Options(2);
        options.campaignSkills = true;
        options.campaignBuyer = c.buyer;
        EXPECT_EQ(RunHeadless(options)["skills"], nlohmann::ordered_json::parse(c.skills));
        // Without a quest there are no earlier ones to take skills from, so the option is refused.
        options.quest.reset();
        EXPECT_THROW((void)RunHeadless(options), HeadlessOptionError);
    }
}

// Binary mode keeps the bytes exact, so a data file can be put back unchanged. A file that can't
// be opened reads as an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// runner starts.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(HeadlessRunTest, TheRunnerNamesABrokenDataFileAndThePlaceInItAndExits1) {
    // The runner as a player starts it, from beside this test binary.
    const auto runner =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "galewright-sim";
    ASSERT_TRUE(std::filesystem::exists(runner)) << "build galewright-sim to run " << runner;
    const auto assets = dir.Path() / "assets";
    // The cases damage data files, so they work on a copy and leave the real assets alone.
    std::filesystem::copy(testing::AssetsFolder(), assets,
                          std::filesystem::copy_options::recursive);

    // The pointer is the JSON path of the value that breakIt spoils, as the runner must report it:
    // /2/Position/Y for data[2]["Position"]["Y"]. The two have to be changed together.
    struct Case {
        const char* file;
        const char* pointer;
        const char* options;
        std::function<void(nlohmann::ordered_json&)> breakIt;
    };
    const Case cases[] = {
        {"Maps/Realistic/Realistic.json", "/0/Cities/0/Population", "",
         [](auto& data) {
             data[0]["Cities"][0]["Population"] = "lots";
         }},
        {"Maps/GlobalWarming/GlobalWarming.json", "/2/Position/Y", "--scenario GlobalWarming",
         [](auto& data) {
             data[2]["Position"]["Y"] = nullptr;
         }},
        {"Scenes/main.json", "/spawnPoints/0/rotation", "--quest 2",
         [](auto& data) {
             data["spawnPoints"][0]["rotation"] = "west";
         }},
    };
    for (const Case& c : cases) {
        const auto file = assets / c.file;
        const std::string original = ReadText(file);
        auto data = nlohmann::ordered_json::parse(original);
        c.breakIt(data);
        WriteText(file, data.dump());
        // Output and errors go to separate files so each can be checked alone; the quotes keep
        // paths with spaces whole.
        const std::string command =
            "GALEWRIGHT_ASSETS='" + assets.string() + "' '" + runner.string() +
            "' --ticks 1 --data-dir '" + (dir.Path() / "data").string() + "' " + c.options + " >'" +
            (dir.Path() / "out").string() + "' 2>'" + (dir.Path() / "err").string() + "'";
        const int status = std::system(command.c_str());
        // Restored before the checks, so the next case meets only its own broken file.
        WriteText(file, original);

        // The exit code has a meaning only if the process exited normally, so this comes first.
        ASSERT_TRUE(WIFEXITED(status)) << c.file;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.file;
        const std::string err = ReadText(dir.Path() / "err");
        // Searching backwards from position 0 matches only at the very start, so nothing may be
        // printed before the message.
        EXPECT_EQ(err.rfind("galewright-sim: " + std::string(c.file) + ": " + c.pointer + ": ", 0),
                  0u)
            << err;
        EXPECT_EQ(ReadText(dir.Path() / "out"), "") << c.file;
    }
}

}  // namespace
}  // namespace galewright::sim
