// A recording watched on the game's screens: the toolbar's speed buttons and
// the keys change only the watching, the skill tree stays shut, the recorded
// game ends where it did with its result panel, and what it earned is not
// the watcher's.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/PlayerGameData.h"
#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/SkillsManager.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayView.h"
#include "scenes/GameStartOptions.h"
#include "testing/ScreenedApp.h"

namespace galewright::scenes {
namespace {

using platform::ui::Button;

// The first quest played on its screens: a skill bought early on, then the
// storm held left onto the Bahamas until the quest is completed.
replay::Replay RecordFirstQuest(std::string& bought) {
    testing::ScreenedApp player;
    auto& game = player.StartGame();
    for (int i = 0; i < 30; ++i) player.Frame();
    auto& progress = player.app.PlayerDataManager();
    progress.IncreaseSkillPoints(5);
    for (const auto* skill : player.app.SkillsManager().AllUpgrades()) {
        if (progress.PrerequisitesMet(skill) && progress.PurchaseSkill(skill)) {
            bought = skill->AssetName;
            break;
        }
    }
    game.TurnLeft().PointerDown();
    for (int i = 0; i < 2400 && game.GameManager().Playing(); ++i) {
        if (i == 230) game.TurnLeft().PointerUp();
        player.Frame();
    }
    EXPECT_TRUE(core::PlayerGameData::CurrentQuest->completed);
    player.director.LoadSceneAsync(core::kMenuSceneName);
    EXPECT_TRUE(player.director.ApplyPendingLoad());
    std::optional<replay::Replay> read;
    for (const auto& entry :
         std::filesystem::directory_iterator(player.dataDir.Path() / "replays")) {
        auto file = replay::ReplayReader::ReadFile(entry.path());
        EXPECT_TRUE(file) << file.Error();
        if (file) read = std::move(file).Value();
    }
    if (!read) throw std::runtime_error("the game left no recording");
    return std::move(*read);
}

class ReplayWatchTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        recording = RecordFirstQuest(bought);
        core::PlayerGameData::ResetForNewRun();
    }
    static void TearDownTestSuite() { recording.reset(); }

    // Starts watching the recording on fresh screens and a fresh data folder.
    GameScene& Watch() {
        watcher.emplace(testing::HeadlessGameOptions{.replay = &*recording});
        core::PlayerGameData::GameScenario = *core::ParseGameScenario(recording->header.scenario);
        core::PlayerGameData::CurrentQuest =
            GameStartOptions::FindQuest(watcher->app.Quests(), core::PlayerGameData::GameScenario,
                                        *recording->header.quest)
                .Value();
        return watcher->StartGame();
    }
    Button& ButtonNamed(std::string_view name) {
        auto* button = dynamic_cast<Button*>(watcher->root.Root().FindByName(name));
        if (button == nullptr) throw std::runtime_error("no button " + std::string(name));
        return *button;
    }

    static inline std::optional<replay::Replay> recording;
    static inline std::string bought;
    std::optional<testing::ScreenedApp> watcher;
};

TEST_F(ReplayWatchTest, TheSpeedButtonsChangeOnlyTheWatching) {
    ASSERT_TRUE(recording->complete);
    ASSERT_FALSE(bought.empty());
    auto& scene = Watch();
    auto* view = scene.ReplayView();
    ASSERT_NE(view, nullptr);
    auto* replayLabel = watcher->root.Root().FindByName("ReplayLabel");
    ASSERT_NE(replayLabel, nullptr);
    auto* label = dynamic_cast<platform::ui::Label*>(replayLabel->FindByName("Text"));
    auto& playPause = ButtonNamed("PlayPauseButton");
    auto& fastForward = ButtonNamed("FastForwardButton");
    EXPECT_FALSE(ButtonNamed("SkillTreeButton").Interactable());
    std::int64_t pausedAt = -1;
    for (int frame = 0; frame < 6000 && !scene.ReplayPlayer()->Finished(); ++frame) {
        if (frame == 20) {
            playPause.Click();
            pausedAt = scene.GameManager().SimulationTicks();
        }
        if (frame == 50) {
            // Thirty frames paused, and not a tick played.
            EXPECT_EQ(scene.GameManager().SimulationTicks(), pausedAt);
            EXPECT_TRUE(view->Paused());
            playPause.Click();
        }
        if (frame == 60 || frame == 61) fastForward.Click();
        if (frame == 62) {
            EXPECT_EQ(view->Rate(), 4.0f);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->Text(), "Replay 4x");
        }
        // The skill tree's toggle finds no tree to open.
        if (frame == 70) ButtonNamed("SkillTreeButton").Click();
        watcher->Frame();
    }
    ASSERT_TRUE(scene.ReplayPlayer()->Finished());
    EXPECT_FALSE(scene.ReplayPlayer()->Diverged());
    EXPECT_EQ(scene.ReplayTotals().dump(1), recording->EndTotals()->dump(1));
    EXPECT_EQ(watcher->root.Root().FindByName("SkillTreeUI"), nullptr);
    // The result shows as it did, and the quest is not the watcher's.
    EXPECT_NE(watcher->root.Root().FindByName("QuestCompleted"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(watcher->dataDir.Path() /
                                         progression::PlayerDataManager::kSaveFileName));
}

TEST_F(ReplayWatchTest, ASkillBoughtInTheRecordingSendsNoPurchaseSignals) {
    std::int32_t pointChanges = 0;
    std::int32_t purchases = 0;
    auto& scene = Watch();
    auto& bus = watcher->app.Signals();
    auto points = bus.Subscribe<signals::SkillPointChangeSignal>([&] { ++pointChanges; });
    auto purchased = bus.Subscribe<signals::PurchaseSkillSignal>([&] { ++purchases; });
    for (int frame = 0; frame < 200; ++frame) watcher->Frame();
    EXPECT_FALSE(scene.ReplayPlayer()->Diverged());
    // The storm owns the skill from the tick it was bought at.
    const auto owned = watcher->app.SkillProgress().PurchasedSkills();
    EXPECT_NE(std::find(owned.begin(), owned.end(), bought), owned.end());
    EXPECT_EQ(pointChanges, 0);
    EXPECT_EQ(purchases, 0);
}

TEST(ReplayView, SpeedsStepBetweenOnceAndSixteenTimes) {
    replay::ReplayView view;
    EXPECT_EQ(view.Label(), "Replay 1x");
    view.Slower();
    EXPECT_EQ(view.Speed(), 1.0f);
    for (const float expected : {2.0f, 4.0f, 8.0f, 16.0f, 16.0f}) {
        view.Faster();
        EXPECT_EQ(view.Speed(), expected);
    }
    view.TogglePause();
    EXPECT_EQ(view.Rate(), 0.0f);
    EXPECT_EQ(view.Label(), "Replay 16x paused");
    // The fast-forward button goes round to the recorded speed, playing on.
    view.CycleFaster();
    EXPECT_EQ(view.Rate(), 1.0f);
    view.CycleFaster();
    view.Slower();
    EXPECT_EQ(view.Rate(), 1.0f);
}

}  // namespace
}  // namespace galewright::scenes
