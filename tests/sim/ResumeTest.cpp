// A game left at tick N and brought back from its recording goes on exactly
// where it was: played on with the same inputs, it ends on the totals of the
// game played without a break, and its continued recording replays to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HeadlessRun.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "platform/SignalBus.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "replay/ResumableGame.h"
#include "scenes/GameStartOptions.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"

namespace galewright::sim {
namespace {

using replay::ReplayInput;
using replay::ReplayRecord;

// A whole second of ticks: the manual clock of the game brought back then
// reads as the uninterrupted one did.
constexpr std::int64_t kLeftAtTick = 900;

class ResumeTest : public ::testing::Test {
  protected:
    ~ResumeTest() override { core::PlayerGameData::ResetForNewRun(); }

    // A quest the bot completes with damage on the way (on seed 2 it
    // makes landfall on the Virgin Islands within the ticks played), played without a break.
    [[nodiscard]] replay::Replay RecordWhole() const {
        HeadlessOptions options;
        options.seed = 2;
        options.quest = 3;
        options.bot = true;
        options.campaignSkills = true;
        options.ticks = 3000;
        options.dataFolder = dir.Path() / "whole";
        options.recordFile = dir.Path() / "whole.gwr";
        (void)RunHeadless(options);
        auto read = replay::ReplayReader::ReadFile(options.recordFile);
        EXPECT_TRUE(read) << read.Error();
        return std::move(read).Value();
    }

    // The recording as a game killed after the tick left at would have left it.
    void WriteLeft(const replay::Replay& whole, const std::filesystem::path& file) const {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        replay::ReplayWriter writer(out, whole.header);
        std::int64_t ticks = 0;
        for (const auto& record : whole.records) {
            if (record.kind == ReplayRecord::Kind::Tick && ++ticks > kLeftAtTick) break;
            writer.Add(record);
        }
        writer.Flush();
    }

    testing::TempDir dir;
};

// Plays the records between two ticks as the player's own input: the turn
// buttons pressed and released.
void PlayInputs(scenes::GameScene& scene, const replay::Replay& whole, std::size_t& next) {
    for (; next < whole.records.size() && whole.records[next].kind != ReplayRecord::Kind::Tick;
         ++next) {
        const ReplayRecord& r = whole.records[next];
        if (r.kind != ReplayRecord::Kind::Input) continue;
        switch (r.input) {
            case ReplayInput::TurnLeftDown:
                scene.TurnLeft().PointerDown();
                break;
            case ReplayInput::TurnLeftUp:
                scene.TurnLeft().PointerUp();
                break;
            case ReplayInput::TurnRightDown:
                scene.TurnRight().PointerDown();
                break;
            case ReplayInput::TurnRightUp:
                scene.TurnRight().PointerUp();
                break;
            default:
                FAIL() << "an input a bot game does not have";
        }
    }
}

TEST_F(ResumeTest, AGameLeftAtTickNContinuesToTheTotalsOfTheWholeGame) {
    const replay::Replay whole = RecordWhole();
    ASSERT_TRUE(whole.complete);
    ASSERT_TRUE(whole.GameOver());
    ASSERT_GT(whole.Ticks(), kLeftAtTick + 300);
    const std::filesystem::path data = dir.Path() / "data";
    const std::filesystem::path left = data / "replays" / "20260101-000000-Realistic.gwr";
    WriteLeft(whole, left);

    // The game started again a day later: the services on the same data
    // folder find it.
    core::PlayerGameData::ResetForNewRun();
    platform::Log log;
    testing::LogCapture quiet(log);
    platform::ManualClock clock(platform::ManualClock().UtcNow() + std::chrono::hours(24));
    platform::NullDevice device;
    auto platform = testing::HeadlessPlatform(log, clock, device, data);
    platform.purchasedSkills = whole.header.skills;
    scenes::AppServices app(std::move(platform));
    auto found = app.FindResumableGame();
    ASSERT_TRUE(found.game) << found.problem;
    EXPECT_EQ(found.game->file, left);
    core::PlayerGameData::GameScenario = *core::ParseGameScenario(whole.header.scenario);
    core::PlayerGameData::CurrentQuest =
        scenes::GameStartOptions::FindQuest(app.Quests(), core::PlayerGameData::GameScenario,
                                            *whole.header.quest)
            .Value();
    app.SetResume(std::make_unique<replay::ResumableGame>(std::move(*found.game)));
    scenes::SceneDirector director(app);
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto& scene = dynamic_cast<scenes::GameScene&>(*director.Current());
    EXPECT_TRUE(scene.Continued());
    EXPECT_EQ(scene.ReplayPlayer(), nullptr);
    EXPECT_EQ(scene.GameManager().SimulationTicks(), kLeftAtTick);

    // Played on, tick by tick, with the inputs the whole game had after N.
    std::size_t next = 0;
    for (std::int64_t ticks = 0; next < whole.records.size(); ++next) {
        if (whole.records[next].kind == ReplayRecord::Kind::Tick && ++ticks > kLeftAtTick) break;
    }
    while (next < whole.records.size() && scene.GameManager().Playing()) {
        PlayInputs(scene, whole, next);
        if (next >= whole.records.size()) break;
        ++next;  // the tick, played by this frame
        clock.Advance();
        director.Frame();
    }
    EXPECT_EQ(scene.ReplayTotals().dump(1), whole.EndTotals()->dump(1));

    // Left again: the continued recording took the old one's place, and it
    // replays to the same end.
    director.LoadSceneAsync(core::kMenuSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    EXPECT_FALSE(std::filesystem::exists(left));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data / "replays")) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1U);
    HeadlessOptions replaying;
    replaying.dataFolder = dir.Path() / "replay-data";
    replaying.replayFile = files[0];
    const auto replayed = RunHeadless(replaying);
    EXPECT_EQ(replayed["replay"]["matched"], true) << replayed["replay"].dump(1);
    EXPECT_EQ(replayed["replay"]["recordedTotals"].dump(1), whole.EndTotals()->dump(1));
    // A finished game offers nothing to continue.
    EXPECT_FALSE(app.FindResumableGame().game);
}

}  // namespace
}  // namespace galewright::sim
