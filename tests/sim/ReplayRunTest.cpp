#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "HeadlessRun.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "progression/SkillCatalogue.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"

namespace galewright::sim {
namespace {

class ReplayRunTest : public ::testing::Test {
  protected:
    ~ReplayRunTest() override { core::PlayerGameData::ResetForNewRun(); }

    [[nodiscard]] HeadlessOptions Replaying(const std::filesystem::path& recording) const {
        HeadlessOptions options;
        options.dataFolder = dir.Path() / "replay-data";
        options.replayFile = recording;
        return options;
    }

    // A quest the bot completes with damage on the way (on seed 2 it
    // makes landfall on the Virgin Islands within the ticks played), recorded.
    nlohmann::ordered_json Record() const {
        HeadlessOptions options;
        options.seed = 2;
        options.quest = 3;
        options.bot = true;
        options.campaignSkills = true;
        options.ticks = 3000;
        options.dataFolder = dir.Path() / "data";
        options.recordFile = file;
        return RunHeadless(options);
    }

    // What a replay cannot know or counts otherwise: the seed behind the
    // recorded generator, the frames and the wall clock.
    static nlohmann::ordered_json Outcome(nlohmann::ordered_json out) {
        for (const char* key : {"seed", "frames", "wallClockSeconds", "replay"}) out.erase(key);
        return out;
    }

    testing::TempDir dir;
    std::filesystem::path file = dir.Path() / "game.gwr";
};

TEST_F(ReplayRunTest, ARecordedGameReplaysToTheSameOutcome) {
    const auto recorded = Record();
    ASSERT_GT(recorded["damage"]["flood"].get<std::int64_t>(), 0);
    const auto replayed = RunHeadless(Replaying(file));
    EXPECT_EQ(replayed["replay"]["matched"], true) << replayed["replay"].dump(1);
    EXPECT_EQ(Outcome(replayed).dump(1), Outcome(recorded).dump(1));
}

TEST_F(ReplayRunTest, ACutRecordingReplaysUpToItsCut) {
    const auto recorded = Record();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string bytes = whole.str();
    const std::filesystem::path cut = dir.Path() / "cut.gwr";
    for (const std::size_t size : {bytes.size() / 3, bytes.size() * 2 / 3, bytes.size() - 1}) {
        std::ofstream(cut, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(size));
        const auto replayed = RunHeadless(Replaying(cut));
        const auto& r = replayed["replay"];
        EXPECT_FALSE(r["complete"].get<bool>()) << size;
        EXPECT_TRUE(r["matched"].is_null()) << size;
        EXPECT_EQ(replayed["ticks"], r["ticksRecorded"]) << size;
        // The game's end is written on its own after the last tick's block,
        // so only the last byte's cut keeps every tick.
        const std::int64_t ticks = r["ticksRecorded"].get<std::int64_t>();
        if (size + 1 == bytes.size()) {
            EXPECT_EQ(ticks, recorded["ticks"].get<std::int64_t>());
        } else {
            EXPECT_LT(ticks, recorded["ticks"].get<std::int64_t>()) << size;
        }
    }
}

// Writes the recording again with its header and records changed.
std::filesystem::path Rewrite(const std::filesystem::path& from, const std::filesystem::path& to,
                              const std::function<void(replay::Replay&)>& change) {
    auto read = replay::ReplayReader::ReadFile(from);
    EXPECT_TRUE(read) << read.Error();
    change(read.Value());
    std::ofstream out(to, std::ios::binary);
    replay::ReplayWriter writer(out, read.Value().header);
    for (const auto& record : read.Value().records) writer.Add(record);
    writer.Flush();
    return to;
}

// Without its right turns the storm goes elsewhere: the replay ends when the
// game does, short of the recorded ticks, and says it did not match.
TEST_F(ReplayRunTest, AGameThatGoesAnotherWayEndsUnmatched) {
    (void)Record();
    const auto changed = Rewrite(file, dir.Path() / "changed.gwr", [](replay::Replay& r) {
        std::erase_if(r.records, [](const replay::ReplayRecord& record) {
            return record.kind == replay::ReplayRecord::Kind::Input &&
                   record.input == replay::ReplayInput::TurnRightDown;
        });
    });
    const auto replayed = RunHeadless(Replaying(changed));
    EXPECT_EQ(replayed["replay"]["matched"], false) << replayed["replay"].dump(1);
}

// A skill bought from the skill tree during the game is recorded where it was
// bought, and the replay gives it to the storm at the same tick.
TEST_F(ReplayRunTest, ASkillBoughtDuringTheGameIsBoughtAgainAtTheSameTick) {
    std::string bought;
    {
        testing::HeadlessGame game;
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        (void)game.StartGame();
        for (int i = 0; i < 300; ++i) game.Frame();
        auto& progress = game.app.PlayerDataManager();
        progress.IncreaseSkillPoints(1000);
        // Every skill for sale (not those quests give), and the storm turns:
        // the replay must buy them at the same tick to end in the same place.
        const auto& catalogue = game.app.SkillsManager().Catalogue();
        const auto buy = [&](const auto& skills) {
            for (const auto& skill : skills) {
                if (!progress.CanPurchaseSkill(skill.get())) continue;
                bought = skill->AssetName;
                EXPECT_TRUE(progress.PurchaseSkill(skill.get()));
            }
        };
        buy(catalogue.abilities);
        buy(catalogue.strength);
        buy(catalogue.capacity);
        ASSERT_FALSE(bought.empty());
        game.Game().TurnLeft().PointerDown();
        for (int i = 0; i < 900; ++i) game.Frame();
        // Leaving the game writes its end.
        game.director.LoadSceneAsync(core::kMenuSceneName);
        ASSERT_TRUE(game.director.ApplyPendingLoad());
        for (const auto& entry :
             std::filesystem::directory_iterator(game.dataDir.Path() / "replays")) {
            std::filesystem::copy_file(entry.path(), file);
        }
    }
    auto read = replay::ReplayReader::ReadFile(file);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_TRUE(std::any_of(read.Value().records.begin(), read.Value().records.end(),
                            [&](const replay::ReplayRecord& r) {
                                return r.kind == replay::ReplayRecord::Kind::SkillBought &&
                                       r.skill == bought;
                            }));
    const auto replayed = RunHeadless(Replaying(file));
    EXPECT_EQ(replayed["replay"]["matched"], true) << replayed["replay"].dump(1);
}

TEST_F(ReplayRunTest, ARecordingOfOtherGameDataIsRefused) {
    (void)Record();
    const auto other = Rewrite(file, dir.Path() / "other.gwr", [](replay::Replay& r) {
        r.header.dataVersion = "0000000000000000";
    });
    try {
        (void)RunHeadless(Replaying(other));
        FAIL() << "a recording of other game data was played";
    } catch (const ReplayRefused& e) {
        EXPECT_NE(std::string(e.what()).find("other game data"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace galewright::sim
