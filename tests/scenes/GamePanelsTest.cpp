// The panels over a game, played headless on the widget tree as a person
// would: they hold the game while open and give back its speed when closed;
// the back key closes the one in front or asks whether to leave, and so does
// the window's close button; the pause banner and the quest panel's rows keep
// clear of the rest of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "hurricane/HurricaneManager.h"
#include "platform/input/KeyState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "scenes/GameScene.h"
#include "scenes/GameScreens.h"
#include "testing/ScreenedApp.h"
#include "ui/hud/GameUI.h"

namespace galewright::scenes {
namespace {

using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::Widget;

enum class Speed { Normal, Fast, Paused };

class GamePanelsTest : public ::testing::Test, public testing::ScreenedApp {
  public:
    // A game with its first frame drawn.
    GameScene& Start() {
        StartGame();
        Frame();
        return Game();
    }
    Widget& Find(std::string_view name) {
        Widget* widget = root.Root().FindByName(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget ? *widget : root.Root();
    }
    Button& ButtonIn(std::string_view panel, std::string_view name) {
        return dynamic_cast<Button&>(*Find(panel).FindByName(name));
    }
    bool Shown(std::string_view name) const {
        const Widget* widget = root.Root().FindByName(name);
        return widget != nullptr && widget->ActiveInHierarchy();
    }
    void PressEscape() {
        keys.OnKey({platform::input::Key::Escape, true, false});
        Frame();
        keys.OnKey({platform::input::Key::Escape, false, false});
    }
    // Brings the game to a speed with the player's own controls.
    void SetSpeed(Speed speed) {
        auto& manager = Game().GameManager();
        if (manager.FastForward()) app.Signals().Fire(signals::GameFastForwardSignal{});
        if (!manager.Playing()) app.Signals().Fire(signals::GamePauseToggleSignal{});
        if (speed == Speed::Fast) app.Signals().Fire(signals::GameFastForwardSignal{});
        if (speed == Speed::Paused) app.Signals().Fire(signals::GamePauseToggleSignal{});
    }
    // The shown widget in front of the dialog layer.
    [[nodiscard]] const Widget* FrontDialog() {
        const auto& dialogs = root.Dialogs().Children();
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if ((*it)->ActiveSelf() && !(*it)->Destroyed()) return it->get();
        }
        return nullptr;
    }
};

// Each panel opened the way a player opens it and closed with its own button,
// at each speed: the storm stands still while it is open, and afterwards the
// game runs exactly as before.
TEST_F(GamePanelsTest, EachPanelHoldsTheGameAndClosingItGivesBackTheSpeedItHad) {
    struct Panel {
        const char* name;
        void (*open)(GamePanelsTest&);
        const char* closeButton;
    };
    const Panel panels[] = {
        {"SkillTreeUI", [](GamePanelsTest& t) { t.ButtonIn("GameUI", "SkillTreeButton").Click(); },
         "CloseButton"},
        {"SettingsUI", [](GamePanelsTest& t) { t.ButtonIn("GameUI", "SettingsButton").Click(); },
         "OkButton"},
        {"SummaryUI",
         [](GamePanelsTest& t) { t.app.Signals().Fire(signals::SummaryToggleSignal{}); },
         "CloseButton"},
        {"LeaveGameDialog", [](GamePanelsTest& t) { t.PressEscape(); }, "StayButton"},
    };
    auto& game = Start();
    auto& manager = game.GameManager();
    for (const Panel& panel : panels) {
        for (const Speed speed : {Speed::Normal, Speed::Fast, Speed::Paused}) {
            SCOPED_TRACE(std::string(panel.name) + " at speed " +
                         std::to_string(static_cast<int>(speed)));
            SetSpeed(speed);
            const bool playing = manager.Playing();
            const bool fast = manager.FastForward();

            panel.open(*this);
            ASSERT_TRUE(Shown(panel.name));
            const auto ticks = manager.SimulationTicks();
            const auto position = game.HurricaneManager().position.Load();
            RunFor(1.0);
            EXPECT_EQ(manager.SimulationTicks(), ticks);
            EXPECT_EQ(game.HurricaneManager().position.Load(), position);

            ButtonIn(panel.name, panel.closeButton).Click();
            EXPECT_FALSE(Shown(panel.name));
            RunFor(0.5);
            EXPECT_EQ(manager.Playing(), playing);
            EXPECT_EQ(manager.FastForward(), fast);
            EXPECT_EQ(manager.SimulationTicks() > ticks, playing);
        }
    }
    EXPECT_FALSE(device.quitRequested);
}

// The back key closes the panel in front and only that one; with nothing it
// can close it asks whether to leave, and on that question it stays.
TEST_F(GamePanelsTest, TheBackKeyClosesThePanelInFrontOrAsksWhetherToLeave) {
    struct Case {
        const char* open;
        std::vector<const char*> toolbar;
        std::vector<const char*> shownAfter;
        std::vector<const char*> hiddenAfter;
    };
    const Case cases[] = {
        {"nothing", {}, {"LeaveGameDialog"}, {}},
        {"the skill tree", {"SkillTreeButton"}, {}, {"SkillTreeUI", "LeaveGameDialog"}},
        {"the settings", {"SettingsButton"}, {}, {"SettingsUI", "LeaveGameDialog"}},
        {"the skill tree over the settings",
         {"SettingsButton", "SkillTreeButton"},
         {"SettingsUI"},
         {"SkillTreeUI", "LeaveGameDialog"}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        for (const char* button : c.toolbar) ButtonIn("GameUI", button).Click();
        PressEscape();
        for (const char* name : c.shownAfter) EXPECT_TRUE(Shown(name)) << name;
        for (const char* name : c.hiddenAfter) EXPECT_FALSE(Shown(name)) << name;
        // Back out of whatever is left, down to the bare game.
        for (int i = 0; i < 4 && FrontDialog() != nullptr; ++i) PressEscape();
        EXPECT_TRUE(Game().GameManager().Playing());
    }
    EXPECT_FALSE(device.quitRequested);
    EXPECT_EQ(director.Current()->Name(), core::kGameSceneName);
}

TEST_F(GamePanelsTest, LeavingSavesAndReturnsToTheMenu) {
    Start();
    PressEscape();
    auto& leave = ButtonIn("LeaveGameDialog", "LeaveButton");
    leave.Click();
    EXPECT_FALSE(leave.Interactable());
    ASSERT_TRUE(director.ApplyPendingLoad());
    EXPECT_EQ(director.Current()->Name(), core::kMenuSceneName);
    EXPECT_FALSE(device.quitRequested);
}

// The window's close button asks too, and a second press while the question
// is up lets the game end.
TEST_F(GamePanelsTest, TheWindowsCloseButtonAsksFirstThenQuits) {
    Start();
    EXPECT_TRUE(director.Current()->HandleQuitRequest());
    Frame();
    EXPECT_TRUE(Shown("LeaveGameDialog"));
    EXPECT_FALSE(Game().GameManager().Playing());
    EXPECT_FALSE(director.Current()->HandleQuitRequest());
}

// A quest game that ends in the storm's death says why and what would help;
// its skill tree opens over it, and the back key never takes the result away.
TEST_F(GamePanelsTest, ADeadStormsPanelSaysWhyAndTheBackKeyLeavesItInPlace) {
    auto& game = Start();
    game.HurricaneManager().position.Store({-20.0f, -30.0f});  // the cold South Atlantic
    for (int i = 0; i < 200 && game.GameManager().Playing(); ++i) Frame();
    ASSERT_TRUE(Shown("QuestFailed"));
    const auto& title = dynamic_cast<const Label&>(*Find("QuestFailed").FindByName("QuestTest"));
    EXPECT_NE(title.Text().find("Failed.  Your storm died over cold water."), std::string::npos)
        << title.Text();
    const auto& advice = dynamic_cast<const Label&>(*Find("QuestFailed").FindByName("AdviceText"));
    EXPECT_NE(advice.Text().find("Warm Water Feeding"), std::string::npos) << advice.Text();

    ButtonIn("QuestFailed", "OpenSkillTreeButton").Click();
    EXPECT_EQ(FrontDialog(), &Find("SkillTreeUI"));
    PressEscape();
    EXPECT_FALSE(Shown("SkillTreeUI"));
    PressEscape();
    EXPECT_TRUE(Shown("QuestFailed"));
    EXPECT_EQ(FrontDialog(), &Find("LeaveGameDialog"));
}

// In free play a storm's death opens the report at once: it says why, offers
// the skill tree, and stays, since it ends the game.
TEST_F(GamePanelsTest, FreePlaysReportSaysWhyTheStormDied) {
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    auto& game = Start();
    game.HurricaneManager().position.Store({-20.0f, -30.0f});
    for (int i = 0; i < 200 && !Shown("SummaryUI"); ++i) Frame();
    ASSERT_TRUE(Shown("SummaryUI"));
    const auto& note = dynamic_cast<const Label&>(*Find("SummaryUI").FindByName("StormEndText"));
    EXPECT_TRUE(note.ActiveInHierarchy());
    EXPECT_EQ(note.Text().rfind("Your storm died over cold water.", 0), 0u) << note.Text();
    ButtonIn("SummaryUI", "OpenSkillTreeButton").Click();
    EXPECT_EQ(FrontDialog(), &Find("SkillTreeUI"));
    PressEscape();
    PressEscape();
    EXPECT_TRUE(Shown("SummaryUI"));
    EXPECT_EQ(FrontDialog(), &Find("LeaveGameDialog"));
}

// The banner shows the player's pause only, in a place that hides none of the
// screen's other parts.
TEST_F(GamePanelsTest, ThePauseBannerShowsThePlayersPauseAndCoversNothing) {
    Start();
    EXPECT_FALSE(Shown("PauseBanner"));
    ButtonIn("GameUI", "PlayPauseButton").Click();
    Frame();
    ASSERT_TRUE(Shown("PauseBanner"));
    const Rect banner = Find("PauseBanner").CanvasRect();
    for (const char* part : {"GameUI", "QuestPanel", "EventLog", "CityInfo", "SpeedUI"}) {
        const Rect overlap = banner.Intersect(Find(part).CanvasRect());
        EXPECT_EQ(overlap.width * overlap.height, 0.0f) << part;
    }
    ButtonIn("GameUI", "SettingsButton").Click();
    Frame();
    EXPECT_FALSE(Shown("PauseBanner"));
}

// The play/pause button shows what a press does: play while the game is
// paused, pause while it runs.
TEST_F(GamePanelsTest, ThePlayPauseButtonShowsPlayWhilePausedAndPauseWhileRunning) {
    Start();
    const auto icon = [this] {
        return dynamic_cast<const Image&>(*ButtonIn("GameUI", "PlayPauseButton").FindByName("Icon"))
            .sprite;
    };
    Frame();
    EXPECT_EQ(icon(), ui::hud::GameUI::kPauseIcon);
    ButtonIn("GameUI", "PlayPauseButton").Click();
    Frame();
    EXPECT_EQ(icon(), ui::hud::GameUI::kPlayIcon);
    ButtonIn("GameUI", "PlayPauseButton").Click();
    Frame();
    EXPECT_EQ(icon(), ui::hud::GameUI::kPauseIcon);
}

// The quest with the longest goal: its text wraps, each row is as tall as
// its lines, and the panel holds every row without one running into another.
TEST_F(GamePanelsTest, LongGoalsWrapAndTheQuestPanelGrowsToHoldThem) {
    auto quests = app.Quests().LoadScenario(core::GameScenario::Realistic);
    const auto longest = [](const auto& quest) {
        std::size_t most = 0;
        for (const auto& goal : quest->goals) most = std::max(most, goal.name.size());
        return most;
    };
    core::PlayerGameData::CurrentQuest =
        *std::max_element(quests.begin(), quests.end(),
                          [&](const auto& a, const auto& b) { return longest(a) < longest(b); });
    Start();
    const Widget& panel = Find("QuestPanel");
    const Rect inside = panel.CanvasRect();
    float below = inside.Max().y;
    bool wrapped = false;
    for (const auto& row : Find("GoalContainer").Children()) {
        const Rect box = row->CanvasRect();
        EXPECT_LE(box.Max().y, below);  // under the row before it
        EXPECT_GE(box.y, inside.y);     // and inside the panel
        below = box.y;
        const auto& name = dynamic_cast<const Label&>(*row->FindByName("Name"));
        const auto& text = dynamic_cast<const Label&>(*row->FindByName("Text"));
        EXPECT_TRUE(name.wrap && text.wrap);
        if (!text.Text().empty()) {
            EXPECT_GE(text.CanvasRect().height, text.FontSize());
        }
        EXPECT_LE(text.CanvasRect().Max().y, name.CanvasRect().y);
        EXPECT_LE(box.y, text.CanvasRect().y);
        wrapped = wrapped || name.CanvasRect().height >= 2.0f * name.FontSize();
    }
    EXPECT_TRUE(wrapped) << "no goal of " << core::PlayerGameData::CurrentQuest->questName
                         << " takes two lines";
}

}  // namespace
}  // namespace galewright::scenes
