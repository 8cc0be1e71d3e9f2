#include "progression/PlayerDataManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include "core/signals/SignalCatalogue.h"
#include "core/signals/SkillSignals.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "progression/CapacitySkill.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillsManager.h"
#include "services/FeatureLogger.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

using galewright::testing::TempDir;

constexpr const char* kPassword = "Tq7mW2xR9bLp4vZc8sHn";
constexpr const char* kOtherPassword = "Zz9yY8xX7wW6vV5uU4tT";

void WriteQuest(const std::filesystem::path& root, const std::string& path, int id, int points) {
    const auto file = root / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"id": )" << id << R"(, "questName": "Trade Winds", )"
                        << R"("maxstrength": 5, "skillPoints": )" << points << R"(, "goals": []})";
}

// One application run: the services the manager is built from, over a data
// folder that outlives it, so a second run sees what the first one saved.
class AppRun {
  public:
    AppRun(const std::filesystem::path& root, const std::string& password = kPassword,
           bool readOnly = false, bool inBackground = false)
        : logger(log, "Galewright", services::FeatureLoggingLevel::Warning),
          capture(log),
          resources(root / "assets"),
          quests(resources) {
        signals::DeclareAllSignals(bus);
        manager = std::make_unique<PlayerDataManager>(
            logger, bus, quests,
            PlayerDataManager::Storage{root / "progress.sav", password, 1000, readOnly, false,
                                       inBackground});
    }

    platform::Log log;
    services::FeatureLogger logger;
    testing::LogCapture capture;
    platform::SignalBus bus;
    platform::Resources resources;
    QuestLibrary quests;
    std::unique_ptr<PlayerDataManager> manager;
};

class PlayerDataManagerTest : public ::testing::Test {
  protected:
    PlayerDataManagerTest() {
        WriteQuest(Root() / "assets", "Quests/Realistic/Cat1/Start", 1, 3);
        WriteQuest(Root() / "assets", "Quests/Realistic/Cat1/Third", 3, 10);
        WriteQuest(Root() / "assets", "Quests/GlobalWarming/Page1/Flood", 101, 4);
        skill.AssetName = "VaporSiphon";
        skill.cost = 10;
        other.AssetName = "TightTurns";
        other.cost = 1;
    }

    [[nodiscard]] const std::filesystem::path& Root() const { return dir.Path(); }
    [[nodiscard]] std::filesystem::path File() const { return Root() / "progress.sav"; }
    [[nodiscard]] std::shared_ptr<Quest> QuestById(AppRun& run, int id) const {
        for (const auto& q : run.manager->RealisticQuests()) {
            if (q->id == id) return q;
        }
        for (const auto& q : run.manager->GlobalWarmingQuests()) {
            if (q->id == id) return q;
        }
        return nullptr;
    }
    // Files beside the save file that hold a damaged or copied-aside save.
    [[nodiscard]] std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(Root())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }
    // A file holding progress: 7 points, quests 3 then 1, two skills.
    void SaveSomeProgress() {
        AppRun run(Root());
        run.manager->CompleteQuest(*QuestById(run, 3));
        run.manager->CompleteQuest(*QuestById(run, 1));
        run.manager->PurchaseSkill(&skill);
        run.manager->PurchaseSkill(&other);
        ASSERT_EQ(run.manager->SkillPoints(), 2);
    }

    TempDir dir;
    CapacitySkill skill;
    CapacitySkill other;
};

TEST_F(PlayerDataManagerTest, FirstStartHasTheDefaultsAndWritesNothing) {
    AppRun run(Root());
    const PlayerDataManager& m = *run.manager;
    EXPECT_EQ(m.SkillPoints(), 0);
    EXPECT_TRUE(m.PurchasedSkills().empty());
    EXPECT_FALSE(m.QuestCompleted(1));
    EXPECT_FALSE(m.CompletedAllQuests(core::GameScenario::Realistic));
    EXPECT_FALSE(m.CompletedAllQuests(core::GameScenario::RealisticFreeplay));
    EXPECT_FALSE(m.CompletedAllQuests(core::GameScenario::GlobalWarmingFreeplay));
    EXPECT_EQ(run.manager->QuestCompletedEvent().Value(), 0);
    EXPECT_TRUE(m.Notices().empty());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PlayerDataManagerTest, CompletingAQuestTwicePaysOnceAndAnnouncesOnce) {
    AppRun run(Root());
    std::vector<int> events;
    auto sub = run.manager->QuestCompletedEvent().Subscribe([&](int id) { events.push_back(id); });
    int pointSignals = 0;
    auto points = run.bus.Subscribe<signals::SkillPointChangeSignal>([&] { ++pointSignals; });

    const auto quest = QuestById(run, 3);
    run.manager->CompleteQuest(*quest);
    run.manager->CompleteQuest(*quest);
    EXPECT_EQ(run.manager->SkillPoints(), 10);
    EXPECT_EQ(run.manager->SaveData().CompletedQuests, std::vector<std::int32_t>{3});
    EXPECT_EQ(events, (std::vector<int>{0, 3}));  // the replayed start value, then one event
    EXPECT_EQ(pointSignals, 0);                   // screens read the points when they open
    EXPECT_TRUE(run.manager->QuestCompleted(3));

    AppRun next(Root());  // the stored value was updated
    EXPECT_EQ(next.manager->SkillPoints(), 10);
    EXPECT_EQ(next.manager->SaveData().CompletedQuests, std::vector<std::int32_t>{3});
}

TEST_F(PlayerDataManagerTest, CompletedAllQuestsCountsEveryQuestOfTheScenario) {
    AppRun run(Root());
    run.manager->CompleteQuest(*QuestById(run, 1));
    EXPECT_FALSE(run.manager->CompletedAllQuests(core::GameScenario::Realistic));
    run.manager->CompleteQuest(*QuestById(run, 3));
    EXPECT_TRUE(run.manager->CompletedAllQuests(core::GameScenario::Realistic));
    EXPECT_FALSE(run.manager->CompletedAllQuests(core::GameScenario::GlobalWarming));
    run.manager->CompleteQuest(*QuestById(run, 101));
    EXPECT_TRUE(run.manager->CompletedAllQuests(core::GameScenario::GlobalWarming));
    EXPECT_FALSE(run.manager->CompletedAllQuests(core::GameScenario::RealisticFreeplay));
}

TEST_F(PlayerDataManagerTest, BuyingNeedsEnoughPointsAndHappensOnce) {
    struct Case {
        int points;
        bool bought;
    };
    for (const Case c : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(c.points);
        TempDir folder;
        WriteQuest(folder.Path() / "assets", "Quests/Realistic/Cat1/Start", 1, c.points);
        AppRun run(folder.Path());
        run.manager->CompleteQuest(*run.manager->RealisticQuests().front());
        const auto before = platform::ReadWholeFile(folder.Path() / "progress.sav");

        int purchaseSignals = 0;
        std::vector<std::int64_t> amounts;
        auto a = run.bus.Subscribe<signals::PurchaseSkillSignal>([&] { ++purchaseSignals; });
        auto b = run.bus.Subscribe<signals::SkillPointChangeSignal>(
            [&](const signals::SkillPointChangeSignal& s) { amounts.push_back(s.Amount); });
        // The skill tree asks by signal, as the buy button does.
        run.bus.Fire(signals::PurchaseSkillSignal{&skill});

        EXPECT_EQ(run.manager->HasSkill(&skill), c.bought);
        if (c.bought) {
            EXPECT_EQ(run.manager->SkillPoints(), 0);
            EXPECT_EQ(run.manager->SaveData().PurchasedSkills,
                      std::vector<std::string>{"VaporSiphon"});
            // The request and the nested announcement; the new total twice.
            EXPECT_EQ(purchaseSignals, 2);
            EXPECT_EQ(amounts, (std::vector<std::int64_t>{0, 0}));
            EXPECT_NE(platform::ReadWholeFile(folder.Path() / "progress.sav"), before);
            EXPECT_FALSE(run.manager->PurchaseSkill(&skill));  // owned already
        } else {
            EXPECT_EQ(run.manager->SkillPoints(), 9);
            EXPECT_TRUE(run.manager->PurchasedSkills().empty());
            EXPECT_EQ(purchaseSignals, 1);
            EXPECT_TRUE(amounts.empty());
            EXPECT_EQ(platform::ReadWholeFile(folder.Path() / "progress.sav"), before);
        }
        EXPECT_FALSE(run.manager->HasSkill(nullptr));
        EXPECT_FALSE(run.manager->CanPurchaseSkill(nullptr));
        EXPECT_FALSE(run.manager->PurchaseSkill(nullptr));
    }
}

TEST_F(PlayerDataManagerTest, GrantedPointsAreSavedAndAnnounced) {
    AppRun run(Root());
    std::vector<std::int64_t> amounts;
    auto sub = run.bus.Subscribe<signals::SkillPointChangeSignal>(
        [&](const signals::SkillPointChangeSignal& s) { amounts.push_back(s.Amount); });
    run.manager->IncreaseSkillPoints(4);
    EXPECT_EQ(amounts, std::vector<std::int64_t>{4});
    EXPECT_EQ(AppRun(Root()).manager->SkillPoints(), 4);
    run.manager->IncreaseSkillPoints(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(run.manager->SkillPoints(), std::numeric_limits<std::int32_t>::max());  // no wrap
}

TEST_F(PlayerDataManagerTest, RestartLoadsTheRecordLastSavedWithBothListsInOrder) {
    SaveSomeProgress();
    AppRun run(Root());
    EXPECT_EQ(run.manager->SkillPoints(), 2);
    EXPECT_EQ(run.manager->SaveData().CompletedQuests, (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(run.manager->SaveData().PurchasedSkills,
              (std::vector<std::string>{"VaporSiphon", "TightTurns"}));
    EXPECT_TRUE(run.manager->Notices().empty());

    // Nothing about the progress can be read from the file.
    const auto bytes = platform::ReadWholeFile(File());
    ASSERT_TRUE(bytes);
    for (const char* text : {"SkillPoints", "CompletedQuests", "PurchasedSkills", "VaporSiphon",
                             PlayerDataManager::PlayerDataSaveGameName}) {
        EXPECT_EQ(bytes->find(text), std::string::npos) << text;
    }
}

TEST_F(PlayerDataManagerTest, ProgressReadInTheBackgroundIsSettledAtItsFirstUse) {
    // A returning player's progress, as the launch reads it: the same record
    // at the first call, and a change saved as in any game.
    SaveSomeProgress();
    {
        AppRun run(Root(), kPassword, false, true);
        EXPECT_EQ(run.manager->SkillPoints(), 2);
        EXPECT_TRUE(run.manager->QuestCompleted(3));
        EXPECT_TRUE(run.manager->HasSkill(&skill));
        EXPECT_TRUE(run.manager->Notices().empty());
        run.manager->IncreaseSkillPoints(1);
    }
    EXPECT_EQ(AppRun(Root()).manager->SkillPoints(), 3);

    // A damaged file with a good backup: the notice of the recovery, and
    // the damaged file set aside, as when it is read in the constructor; a
    // handler set before the first use hears it.
    const std::string damaged = "not a save file at all";
    ASSERT_TRUE(platform::WriteFileAtomically(File(), damaged));
    AppRun run(Root(), kPassword, false, true);
    std::vector<std::string> heard;
    run.manager->SetNoticeHandler([&heard](const SaveNotice& n) { heard.push_back(n.message); });
    EXPECT_EQ(run.manager->SaveData().SkillPoints, 2);
    ASSERT_EQ(run.manager->Notices().size(), 1u);
    EXPECT_EQ(run.manager->Notices()[0].message.rfind("Your saved progress could not be read (", 0),
              0u);
    EXPECT_NE(run.manager->Notices()[0].message.find("the progress of the save before it"),
              std::string::npos);
    EXPECT_EQ(heard, std::vector<std::string>{run.manager->Notices()[0].message});
    EXPECT_EQ(KeptAside().size(), 1u);
    EXPECT_TRUE(run.manager->Saves());
}

TEST_F(PlayerDataManagerTest, RecordWithMissingOrUnknownPropertiesLoadsAndKeepsThem) {
    {
        platform::SaveGameFile file(File(), {kPassword, 1000});
        (void)file.Load();
        file.Set(PlayerDataManager::PlayerDataSaveGameName,
                 nlohmann::ordered_json::parse(
                     R"({"Badges": ["gold"], "CompletedQuests": [1, 3], "SkillPoints": 6})"));
        ASSERT_TRUE(file.Save());
    }
    AppRun run(Root());
    EXPECT_EQ(run.manager->SkillPoints(), 6);
    EXPECT_EQ(run.manager->SaveData().CompletedQuests, (std::vector<std::int32_t>{1, 3}));
    EXPECT_TRUE(run.manager->PurchasedSkills().empty());
    EXPECT_TRUE(run.manager->Notices().empty());
    // Two saves: the file and the backup of the one before both come from here.
    EXPECT_TRUE(run.manager->PurchaseSkill(&other));
    run.manager->IncreaseSkillPoints(1);
    for (const char* name : {"progress.sav", "progress.sav.bak"}) {
        platform::SaveGameFile reread(Root() / name, {kPassword, 1000});
        ASSERT_EQ(reread.Load().status, platform::SaveGameFile::LoadStatus::Loaded) << name;
        const auto record = reread.Get(PlayerDataManager::PlayerDataSaveGameName);
        ASSERT_TRUE(record) << name;
        // Another version's property, kept.
        EXPECT_EQ(record->value("Badges", nlohmann::ordered_json()).dump(), R"(["gold"])") << name;
    }
}

// Progress of a newer version (a record under a newer key, or a file of a
// newer layout) is left exactly as it is and play goes on without saving; a
// record under an older key is only kept beside ours.
TEST_F(PlayerDataManagerTest, ANewerVersionsSaveIsNeverWrittenOver) {
    struct Case {
        const char* name;
        const char* otherKey;  // null: a file of a newer layout
        bool newer;
        std::int32_t points;  // what the game shows
    };
    for (const Case& c :
         {Case{"newer key", "player-save-10.0.0", true, 4}, Case{"newer layout", nullptr, true, 0},
          Case{"older key", "player-save-1.9.9", false, 4}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Root() / "progress.sav.bak");
        if (c.otherKey) {
            platform::SaveGameFile file(File(), {kPassword, 1000});
            std::filesystem::remove(File());
            (void)file.Load();
            file.Set(PlayerDataManager::PlayerDataSaveGameName,
                     nlohmann::ordered_json::parse(R"({"SkillPoints": 4})"));
            file.Set(c.otherKey, nlohmann::ordered_json::parse(R"({"Points": 40, "Stars": 3})"));
            ASSERT_TRUE(file.Save());
        } else {
            ASSERT_TRUE(platform::WriteFileAtomically(
                File(), std::string("GWSAVE02") + std::string(64, '\x5A')));
        }
        const auto original = platform::ReadWholeFile(File());

        AppRun run(Root());
        EXPECT_EQ(run.manager->SkillPoints(), c.points);
        run.manager->CompleteQuest(*QuestById(run, 3));
        EXPECT_EQ(run.manager->Saves(), !c.newer);
        EXPECT_TRUE(KeptAside().empty());
        if (c.newer) {
            ASSERT_EQ(run.manager->Notices().size(), 1u);
            EXPECT_NE(run.manager->Notices()[0].message.find("newer version of Galewright"),
                      std::string::npos);
            EXPECT_EQ(run.manager->Notices()[0].message.find("version 10.0.0") != std::string::npos,
                      c.otherKey != nullptr);
            EXPECT_EQ(platform::ReadWholeFile(File()), original);
            EXPECT_FALSE(std::filesystem::exists(Root() / "progress.sav.bak"));
        } else {
            EXPECT_TRUE(run.manager->Notices().empty());
            platform::SaveGameFile reread(File(), {kPassword, 1000});
            (void)reread.Load();
            EXPECT_EQ((*reread.Get(PlayerDataManager::PlayerDataSaveGameName))["SkillPoints"], 14);
            EXPECT_EQ(reread.Get(c.otherKey)->dump(), R"({"Points":40,"Stars":3})");
        }
    }
}

// A run under another password sets the file aside and starts afresh; once
// the password is back, that file is taken back, and the other run's file is
// kept aside in its turn.
TEST_F(PlayerDataManagerTest, AFileSetAsideForAnotherPasswordIsTakenBackWithThatPassword) {
    SaveSomeProgress();
    {
        AppRun elsewhere(Root(), kOtherPassword);
        EXPECT_EQ(elsewhere.manager->SkillPoints(), 0);
        elsewhere.manager->IncreaseSkillPoints(9);
    }
    AppRun run(Root());
    EXPECT_EQ(run.manager->SkillPoints(), 2);
    EXPECT_EQ(run.manager->SaveData().CompletedQuests, (std::vector<std::int32_t>{3, 1}));
    ASSERT_EQ(run.manager->Notices().size(), 1u);
    EXPECT_NE(run.manager->Notices()[0].message.find("can be read again"), std::string::npos)
        << run.manager->Notices()[0].message;
    run.manager->IncreaseSkillPoints(1);
    EXPECT_EQ(AppRun(Root()).manager->SkillPoints(), 3);
    // The other password's progress is kept aside, to be taken back the same way.
    EXPECT_EQ(AppRun(Root(), kOtherPassword).manager->SkillPoints(), 9);
}

TEST_F(PlayerDataManagerTest, ABackupThatCannotBeKeptIsToldOnceAndSavingGoesOn) {
    std::filesystem::create_directories(Root() / "progress.sav.bak" / "by hand");
    AppRun run(Root());
    for (int i = 0; i < 3; ++i) run.manager->IncreaseSkillPoints(1);
    ASSERT_EQ(run.manager->Notices().size(), 1u);
    EXPECT_NE(run.manager->Notices()[0].message.find("progress.sav.bak"), std::string::npos);
    EXPECT_EQ(AppRun(Root()).manager->SkillPoints(), 3);
    EXPECT_TRUE(std::filesystem::exists(Root() / "progress.sav.bak" / "by hand"));  // not ours
}

// While another game owns the file, this one reads it and changes nothing,
// not even a damaged file, which is the owner's to set aside.
TEST_F(PlayerDataManagerTest, AReadOnlyRunChangesNoFile) {
    SaveSomeProgress();
    auto bytes = *platform::ReadWholeFile(File());
    {
        AppRun run(Root(), kPassword, true);
        EXPECT_EQ(run.manager->SkillPoints(), 2);
        run.manager->IncreaseSkillPoints(5);
        EXPECT_FALSE(run.manager->Saves());
        EXPECT_EQ(platform::ReadWholeFile(File()), bytes);
        ASSERT_EQ(run.manager->Notices().size(), 1u);
        EXPECT_NE(run.manager->Notices()[0].message.find("Another Galewright is running"),
                  std::string::npos);
    }
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
    ASSERT_TRUE(platform::WriteFileAtomically(File(), bytes));
    AppRun run(Root(), kPassword, true);
    EXPECT_EQ(run.manager->SkillPoints(), 3);  // the save before it, read
    EXPECT_EQ(platform::ReadWholeFile(File()), bytes);
    EXPECT_TRUE(KeptAside().empty());
}

// Every way a save file can go bad: the game still starts, the player is
// told, the file that could not be read is kept, and later saves work.
TEST_F(PlayerDataManagerTest, UnreadableFilesAreKeptAndTheGameStarts) {
    enum class Fault { FlippedByte, OtherPassword, Truncated };
    struct Case {
        Fault fault;
        const char* name;
    };
    for (const Case c :
         {Case{Fault::FlippedByte, "flipped byte"}, Case{Fault::OtherPassword, "other password"},
          Case{Fault::Truncated, "truncated"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(Root() / "progress.sav");
        for (const auto& kept : KeptAside()) std::filesystem::remove(kept);
        std::filesystem::remove(Root() / "progress.sav.bak");

        if (c.fault == Fault::OtherPassword) {
            AppRun elsewhere(Root(), kOtherPassword);
            elsewhere.manager->IncreaseSkillPoints(5);
        } else {
            AppRun first(Root());
            first.manager->IncreaseSkillPoints(5);
        }
        auto bytes = *platform::ReadWholeFile(File());
        if (c.fault == Fault::FlippedByte) bytes[bytes.size() / 2] ^= 0x20;
        if (c.fault == Fault::Truncated) bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(platform::WriteFileAtomically(File(), bytes));

        AppRun run(Root());
        std::vector<std::string> told;
        run.manager->SetNoticeHandler([&](const SaveNotice& n) { told.push_back(n.message); });
        ASSERT_EQ(told.size(), 1u);  // the notice from start-up reaches the dialog seam
        EXPECT_TRUE(run.capture.Contains("Saved progress: Your saved progress could not be read"));
        EXPECT_EQ(run.manager->SkillPoints(), 0);  // fresh progress
        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(platform::ReadWholeFile(kept[0]), bytes);  // byte for byte
        EXPECT_NE(told[0].find(kept[0].string()), std::string::npos);

        run.manager->IncreaseSkillPoints(2);  // a new file beside the kept one
        EXPECT_EQ(AppRun(Root()).manager->SkillPoints(), 2);
        EXPECT_EQ(platform::ReadWholeFile(kept[0]), bytes);
    }
}

TEST_F(PlayerDataManagerTest, DamagedFileFallsBackToTheSaveBeforeIt) {
    SaveSomeProgress();  // several saves: the backup holds the one before last
    auto bytes = *platform::ReadWholeFile(File());
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(platform::WriteFileAtomically(File(), bytes));

    AppRun run(Root());
    ASSERT_EQ(run.manager->Notices().size(), 1u);
    EXPECT_NE(run.manager->Notices()[0].message.find("save before it"), std::string::npos);
    // The last purchase is the one change lost; the damaged file is kept.
    EXPECT_EQ(run.manager->SkillPoints(), 3);
    EXPECT_EQ(run.manager->SaveData().CompletedQuests, (std::vector<std::int32_t>{3, 1}));
    EXPECT_EQ(run.manager->SaveData().PurchasedSkills, std::vector<std::string>{"VaporSiphon"});
    ASSERT_EQ(KeptAside().size(), 1u);
}

TEST_F(PlayerDataManagerTest, CrashBetweenWriteAndRenameLosesNothing) {
    SaveSomeProgress();
    // A save that died after writing part of its temporary file, before the
    // rename: the temporary file is left over beside the good one.
    const auto good = *platform::ReadWholeFile(File());
    std::ofstream(Root() / "progress.sav.tmp", std::ios::binary) << good.substr(0, 30);

    AppRun run(Root());
    EXPECT_TRUE(run.manager->Notices().empty());
    EXPECT_EQ(run.manager->SkillPoints(), 2);
    EXPECT_EQ(run.manager->SaveData().PurchasedSkills.size(), 2u);
    run.manager->IncreaseSkillPoints(1);  // the next save replaces the leftover
    EXPECT_EQ(AppRun(Root()).manager->SkillPoints(), 3);
    EXPECT_FALSE(std::filesystem::exists(Root() / "progress.sav.tmp"));
}

TEST_F(PlayerDataManagerTest, RecordOfTheWrongShapeIsCopiedAsideBeforeItIsReplaced) {
    {
        platform::SaveGameFile file(File(), {kPassword, 1000});
        (void)file.Load();
        file.Set(
            PlayerDataManager::PlayerDataSaveGameName,
            nlohmann::ordered_json::parse(R"({"SkillPoints": "lots", "CompletedQuests": [2]})"));
        ASSERT_TRUE(file.Save());
    }
    const auto original = platform::ReadWholeFile(File());
    AppRun run(Root());
    EXPECT_EQ(run.manager->SaveData().CompletedQuests, std::vector<std::int32_t>{2});
    EXPECT_EQ(run.manager->Notices().size(), 1u);
    run.manager->IncreaseSkillPoints(1);
    const auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(platform::ReadWholeFile(kept[0]), original);
}

TEST_F(PlayerDataManagerTest, WithoutAPasswordTheFileIsLeftAlone) {
    SaveSomeProgress();
    const auto original = platform::ReadWholeFile(File());
    AppRun run(Root(), "");
    EXPECT_EQ(run.manager->SkillPoints(), 0);
    EXPECT_EQ(run.manager->Notices().size(), 1u);
    run.manager->IncreaseSkillPoints(3);
    EXPECT_FALSE(run.manager->Save());
    EXPECT_EQ(platform::ReadWholeFile(File()), original);
    EXPECT_TRUE(KeptAside().empty());
}

TEST_F(PlayerDataManagerTest, FailedSaveKeepsTheProgressAndTellsThePlayer) {
    // The save file's folder cannot be made: a plain file has its name.
    const auto blocked = Root() / "blocked";
    std::ofstream(blocked) << "not a folder";
    AppRun run(blocked);
    run.manager->IncreaseSkillPoints(3);
    EXPECT_EQ(run.manager->SkillPoints(), 3);
    ASSERT_EQ(run.manager->Notices().size(), 1u);
    EXPECT_NE(run.manager->Notices()[0].message.find("could not be saved"), std::string::npos);
    EXPECT_FALSE(run.manager->Save());
}

// Quests whose rewards give skills: quest 1 pays 3 points and gives Siphon
// (cost 2); Engine (cost 3) needs Siphon; Turns (cost 1) is only ever bought.
class RewardSkillsTest : public ::testing::Test {
  protected:
    RewardSkillsTest() {
        Write("Quests/Realistic/Cat1/Start",
              R"({"id": 1, "questName": "Start", "maxstrength": 5, "skillPoints": 3,
                  "rewardSkills": ["Siphon"], "goals": []})");
        Write("Quests/Realistic/Cat1/Next",
              R"({"id": 2, "questName": "Next", "maxstrength": 5, "skillPoints": 1, "goals": []})");
        const auto skill = [](const char* name, int cost, const char* dependsOn) {
            return std::string(R"({"type": "CapacitySkill", "skillName": ")") + name +
                   R"(", "description": "", "icon": "", "OwnedColor": [1, 1, 1, 1], "cost": )" +
                   std::to_string(cost) +
                   (dependsOn ? std::string(R"(, "dependsOn": ")") + dependsOn + "\"" : "") + "}";
        };
        Write("Skills/Siphon", skill("Siphon", 2, nullptr));
        Write("Skills/Engine", skill("Engine", 3, "Siphon"));
        Write("Skills/Turns", skill("Turns", 1, nullptr));
    }

    void Write(const std::string& path, const std::string& text) const {
        const auto file = dir.Path() / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A record as an earlier version of the game saved it.
    void Store(const char* record) const {
        platform::SaveGameFile file(dir.Path() / "progress.sav", {kPassword, 1000});
        (void)file.Load();
        file.Set(PlayerDataManager::PlayerDataSaveGameName, nlohmann::ordered_json::parse(record));
        ASSERT_TRUE(file.Save());
    }
    [[nodiscard]] const BaseSkill& Skill(AppRun& run, std::string_view name) const {
        if (!_catalogue) _catalogue = SkillCatalogue::Load(run.resources);
        return *_catalogue->Find(name);
    }

    TempDir dir;
    mutable std::optional<SkillCatalogue> _catalogue;
};

TEST_F(RewardSkillsTest, AQuestsRewardSkillIsOwnedOnceItIsDoneAndNeverSold) {
    AppRun run(dir.Path());
    run.manager->IncreaseSkillPoints(5);
    const BaseSkill& siphon = Skill(run, "Siphon");
    const BaseSkill& engine = Skill(run, "Engine");
    EXPECT_EQ(run.manager->RewardingQuest("Siphon"), run.manager->RealisticQuests().front().get());
    EXPECT_EQ(run.manager->RewardingQuest("Turns"), nullptr);
    EXPECT_FALSE(run.manager->HasSkill(&siphon));
    EXPECT_FALSE(run.manager->CanPurchaseSkill(&siphon));  // the points would pay for it
    EXPECT_FALSE(run.manager->PurchaseSkill(&siphon));
    EXPECT_TRUE(run.manager->CanPurchaseSkill(&Skill(run, "Turns")));
    EXPECT_FALSE(run.manager->PrerequisitesMet(&engine));

    std::vector<std::int64_t> amounts;
    auto sub = run.bus.Subscribe<signals::SkillPointChangeSignal>(
        [&](const signals::SkillPointChangeSignal& s) { amounts.push_back(s.Amount); });
    run.manager->CompleteQuest(*run.manager->RealisticQuests().front());
    EXPECT_TRUE(run.manager->HasSkill(&siphon));
    EXPECT_TRUE(run.manager->PrerequisitesMet(&engine));
    EXPECT_EQ(run.manager->GrantedSkills(), std::vector<std::string>{"Siphon"});
    EXPECT_TRUE(run.manager->PurchasedSkills().empty());
    EXPECT_EQ(amounts, std::vector<std::int64_t>{8});  // the aggregate takes the skill in
    EXPECT_TRUE(run.manager->Notices().empty());

    run.manager->CompleteQuest(*run.manager->RealisticQuests().back());
    EXPECT_EQ(amounts.size(), 1u);  // a quest without reward skills fires nothing
    AppRun next(dir.Path());
    EXPECT_TRUE(next.manager->HasSkill(&siphon));
}

// A player who bought a skill that a quest now gives gets its points back,
// whether the quest was completed before this version (at start-up, once) or
// is completed now.
TEST_F(RewardSkillsTest, ABoughtSkillThatAQuestNowGivesIsPaidBack) {
    struct Case {
        const char* record;
        bool completeNow;
        std::int32_t points;
        std::vector<std::string> bought;
    };
    for (const Case& c : {
             Case{R"({"SkillPoints": 0, "CompletedQuests": [1],
                      "PurchasedSkills": ["Siphon", "Turns"]})",
                  false,
                  2,
                  {"Turns"}},
             Case{R"({"SkillPoints": 0, "CompletedQuests": [], "PurchasedSkills": ["Siphon"]})",
                  true,
                  5,
                  {}},
         }) {
        SCOPED_TRACE(c.record);
        std::filesystem::remove(dir.Path() / "progress.sav");
        Store(c.record);
        {
            AppRun run(dir.Path());
            if (c.completeNow) {
                EXPECT_TRUE(run.manager->Notices().empty());  // not given yet: kept as bought
                EXPECT_TRUE(run.manager->HasSkill(&Skill(run, "Siphon")));
                run.manager->CompleteQuest(*run.manager->RealisticQuests().front());
            }
            EXPECT_EQ(run.manager->SkillPoints(), c.points);
            EXPECT_EQ(run.manager->SaveData().PurchasedSkills, c.bought);
            EXPECT_TRUE(run.manager->HasSkill(&Skill(run, "Siphon")));
            ASSERT_EQ(run.manager->Notices().size(), 1u);
            EXPECT_EQ(run.manager->Notices()[0].title, "Points returned");
            EXPECT_EQ(run.manager->Notices()[0].message,
                      "Siphon now comes with the reward of a quest you have completed, so the 2 "
                      "Hurricane Points you paid are back in your hand.");
        }
        AppRun again(dir.Path());  // saved: paid back once
        EXPECT_EQ(again.manager->SkillPoints(), c.points);
        EXPECT_TRUE(again.manager->Notices().empty());
    }
}

// The save of a player stranded before quest 1 gave the storm its growth:
// quest 1 done, its 2 points spent on the Strength tab's openers. With the
// game's own quests and skills it loads owning quest 1's reward, so the
// storm feeds on warm water and drains clouds again; nothing is paid back,
// since nothing it bought is given now.
TEST(StrandedSaveTest, LoadsOwningQuestOnesGrowthSkills) {
    TempDir dir;
    const platform::Resources resources(testing::AssetsFolder());
    {
        platform::SaveGameFile file(dir.Path() / "progress.sav", {kPassword, 1000});
        (void)file.Load();
        file.Set(PlayerDataManager::PlayerDataSaveGameName,
                 nlohmann::ordered_json::parse(R"({"SkillPoints": 0, "CompletedQuests": [1],
                     "PurchasedSkills": ["ShearingWinds", "StormSurge"]})"));
        ASSERT_TRUE(file.Save());
    }
    platform::Log log;
    services::FeatureLogger logger(log, "Galewright", services::FeatureLoggingLevel::Warning);
    platform::SignalBus bus;
    signals::DeclareAllSignals(bus);
    QuestLibrary quests(resources);
    PlayerDataManager progress(logger, bus, quests, {dir.Path() / "progress.sav", kPassword, 1000});
    const SkillsManager skills(logger, bus, progress, SkillCatalogue::Load(resources));

    EXPECT_EQ(progress.SkillPoints(), 0);
    EXPECT_TRUE(progress.Notices().empty());
    for (const char* name : {"WarmWaterFeeding", "VaporSiphon", "ShearingWinds", "StormSurge"}) {
        EXPECT_TRUE(progress.HasSkill(skills.Catalogue().Find(name))) << name;
    }
    EXPECT_FLOAT_EQ(skills.SkillsAggregate().WaterStrength.Load(), 4.0f);
    EXPECT_FLOAT_EQ(skills.SkillsAggregate().WaterVapor.Load(), 0.5f);
}

}  // namespace
}  // namespace galewright::progression
