// A game played by keys alone: over the map the arrows steer and Tab reaches
// the toolbar, whose buttons Enter uses; each panel and question over the
// game takes the ring, keeps it and closes by keys; the result panels and
// the report answer to Enter.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/HurricaneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "testing/FocusKeys.h"
#include "testing/ScreenedApp.h"

namespace galewright::scenes {
namespace {

using platform::input::Key;
using platform::ui::Button;
using platform::ui::Widget;
using Names = std::vector<std::string>;

class GameKeys : public testing::ScreenedApp {
  public:
    GameScene& Start(core::GameScenario scenario = core::GameScenario::Realistic) {
        core::PlayerGameData::GameScenario = scenario;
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
    // A key, then a frame for the scene to answer it.
    void Hit(Key key, bool shift = false) {
        player.Press(key, shift);
        Frame();
    }
    // Every control of one round of Tab lies inside the panel.
    void ExpectRoundInside(std::string_view panel) {
        const auto round = player.Round();
        EXPECT_FALSE(round.empty()) << panel;
        for (const Widget* w : round) {
            const Widget* up = w;
            while (up != nullptr && up != &Find(panel)) up = up->Parent();
            EXPECT_NE(up, nullptr) << w->PathName() << " is outside " << panel;
        }
    }
    // Sends the storm to the cold South Atlantic and plays until it dies.
    void KillTheStorm() {
        Game().HurricaneManager().position.Store({-20.0f, -30.0f});
        for (int i = 0; i < 200 && Game().GameManager().Playing(); ++i) Frame();
    }
    // Plays the first quest to its completion: its storm heads north out to
    // sea, and held left for a while it turns round onto the Bahamas.
    void CompleteTheFirstQuest() {
        Game().TurnLeft().PointerDown();
        for (int i = 0; i < 2400 && Game().GameManager().Playing(); ++i) {
            if (i == 230) Game().TurnLeft().PointerUp();
            Frame();
        }
    }

    testing::FocusKeys player{root, keys};
};

class GameKeysTest : public ::testing::Test, public GameKeys {};

TEST_F(GameKeysTest, OverTheMapTheArrowsSteerAndTabAndEnterUseTheToolbar) {
    auto& game = Start();
    // The arrows and Space are the game's: no ring, and the keyboard state
    // the steering reads has them.
    for (const Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space}) {
        EXPECT_FALSE(player.Press(key)) << static_cast<int>(key);
        Frame();
    }
    EXPECT_EQ(player.Focused(), nullptr);
    // Space paused the game and a second one let it go on.
    Hit(Key::Space);
    ASSERT_TRUE(game.GameManager().Playing());

    Hit(Key::Tab);
    ASSERT_NE(player.Focused(), nullptr);
    EXPECT_TRUE(player.FocusIn(Find("GameUI")));
    EXPECT_EQ(player.ControlNames(),
              (Names{"SkillTreeButton", "SettingsButton", "PlayPauseButton", "FastForwardButton"}));
    // Each button of the toolbar by Enter, and what it did.
    struct Tool {
        const char* button;
        std::function<bool(GameKeys&)> done;
        std::function<void(GameKeys&)> undo;
    };
    const Tool tools[] = {
        {"PlayPauseButton", [](GameKeys& run) { return !run.Game().GameManager().Playing(); },
         [](GameKeys& run) {
             run.Hit(Key::Enter);
         }},
        {"FastForwardButton", [](GameKeys& run) { return run.Game().GameManager().FastForward(); },
         [](GameKeys& run) {
             run.Hit(Key::Enter);
         }},
        {"SkillTreeButton", [](GameKeys& run) { return run.Shown("SkillTreeUI"); },
         [](GameKeys& run) {
             run.Hit(Key::Escape);
         }},
        {"SettingsButton", [](GameKeys& run) { return run.Shown("SettingsUI"); },
         [](GameKeys& run) {
             run.Hit(Key::Escape);
         }},
    };
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.button);
        ASSERT_TRUE(player.TabTo(ButtonIn("GameUI", tool.button)));
        EXPECT_FALSE(tool.done(*this));
        Hit(Key::Enter);
        Frame();
        EXPECT_TRUE(tool.done(*this));
        tool.undo(*this);
        Frame();
        EXPECT_FALSE(tool.done(*this));
        // Over the map again the arrows are the steering's.
        EXPECT_FALSE(player.Press(Key::Left));
    }
    EXPECT_TRUE(game.GameManager().Playing());
}

TEST_F(GameKeysTest, EachPanelOverTheGameTakesTheRingKeepsItAndClosesByKeys) {
    struct Panel {
        const char* name;
        // Opens the panel by keys.
        std::function<void(GameKeys&)> open;
        const char* closeButton;
    };
    const auto fromToolbar = [](const char* button) {
        return [button](GameKeys& run) {
            ASSERT_TRUE(run.player.TabTo(run.ButtonIn("GameUI", button)));
            run.Hit(Key::Enter);
        };
    };
    const Panel panels[] = {
        {"SkillTreeUI", fromToolbar("SkillTreeButton"), "CloseButton"},
        {"SettingsUI", fromToolbar("SettingsButton"), "OkButton"},
        {"LeaveGameDialog", [](GameKeys& run) { run.Hit(Key::Escape); }, "StayButton"},
    };
    auto& game = Start();
    for (const Panel& panel : panels) {
        for (const bool byEscape : {false, true}) {
            SCOPED_TRACE(std::string(panel.name) + (byEscape ? " closed by Escape" : ""));
            Hit(Key::Tab);  // the ring shows on the toolbar first
            panel.open(*this);
            RunFor(0.5);
            ASSERT_TRUE(Shown(panel.name));
            EXPECT_TRUE(player.FocusIn(Find(panel.name)));
            // With a panel over the map the arrows are the ring's.
            EXPECT_TRUE(player.Press(Key::Down));
            ExpectRoundInside(panel.name);
            if (byEscape) {
                Hit(Key::Escape);
            } else {
                ASSERT_TRUE(player.TabTo(ButtonIn(panel.name, panel.closeButton)));
                Hit(Key::Enter);
            }
            RunFor(0.5);
            EXPECT_FALSE(Shown(panel.name));
            EXPECT_TRUE(game.GameManager().Playing());
            EXPECT_TRUE(player.FocusIn(Find("GameUI")));
            EXPECT_FALSE(player.Press(Key::Left));
        }
    }
}

TEST_F(GameKeysTest, TheLeaveQuestionLeavesForTheMenuWhichOffersToContinue) {
    Start();
    RunFor(1.0);
    Hit(Key::Escape);
    ASSERT_TRUE(Shown("LeaveGameDialog"));
    Frame();
    ASSERT_TRUE(player.TabTo(ButtonIn("LeaveGameDialog", "LeaveButton")));
    Hit(Key::Enter);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto* menu = dynamic_cast<MenuScene*>(director.Current());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->ContinueButton->ActiveInHierarchy());
}

TEST_F(GameKeysTest, OnceTheGameIsOverTheLeaveQuestionOffersNoContinue) {
    Start();
    const auto message = [this] {
        return dynamic_cast<platform::ui::Label&>(*Find("LeaveGameDialog").FindByName("Message"))
            .Text();
    };
    EXPECT_NE(message().find("Continue"), std::string::npos);
    KillTheStorm();
    ASSERT_TRUE(Shown("QuestFailed"));
    Hit(Key::Escape);
    ASSERT_TRUE(Shown("LeaveGameDialog"));
    EXPECT_EQ(message().find("Continue"), std::string::npos) << message();
    // A retry plays on, and could be continued again.
    ASSERT_TRUE(player.TabTo(ButtonIn("LeaveGameDialog", "StayButton")));
    Hit(Key::Enter);
    ButtonIn("QuestFailed", "ResetButton").Click();
    RunFor(0.5);
    EXPECT_NE(message().find("Continue"), std::string::npos);
}

// A game's end by keys: the panel it opens takes the ring, keeps it, and
// Enter on one of its buttons does what a click does.
struct EndCase {
    const char* name;
    core::GameScenario scenario;
    std::function<void(GameKeys&)> end;
    const char* panel;
    const char* button;
    std::function<void(GameKeys&)> check;
};

void PrintTo(const EndCase& end, std::ostream* out) {
    *out << end.name;
}

class GameEndKeysTest : public ::testing::TestWithParam<EndCase>, public GameKeys {};

TEST_P(GameEndKeysTest, TheEndPanelTakesTheRingAndAnswersToEnter) {
    const EndCase& end = GetParam();
    Start(end.scenario);
    end.end(*this);
    ASSERT_TRUE(Shown(end.panel));
    RunFor(1.0);
    Hit(Key::Tab);
    EXPECT_TRUE(player.FocusIn(Find(end.panel)));
    // The ring is the panel's: the arrows move it too.
    EXPECT_TRUE(player.Press(Key::Down));
    ExpectRoundInside(end.panel);
    ASSERT_TRUE(player.TabTo(ButtonIn(end.panel, end.button)));
    Hit(Key::Enter);
    Frame();
    end.check(*this);
}

const auto kSkillTreeOpens = [](GameKeys& run) {
    EXPECT_TRUE(run.Shown("SkillTreeUI"));
    EXPECT_TRUE(run.player.FocusIn(run.Find("SkillTreeUI")));
};

INSTANTIATE_TEST_SUITE_P(
    Ends, GameEndKeysTest,
    ::testing::Values(
        EndCase{"a_failed_quest", core::GameScenario::Realistic,
                [](GameKeys& run) { run.KillTheStorm(); }, "QuestFailed", "OpenSkillTreeButton",
                kSkillTreeOpens},
        // The report from a result panel, and back to the panel by keys.
        EndCase{"a_failed_quests_report", core::GameScenario::Realistic,
                [](GameKeys& run) { run.KillTheStorm(); }, "QuestFailed", "SummaryButton",
                [](GameKeys& run) {
                    ASSERT_TRUE(run.Shown("SummaryUI"));
                    run.RunFor(0.5);
                    EXPECT_TRUE(run.player.FocusIn(run.Find("SummaryUI")));
                    run.ExpectRoundInside("SummaryUI");
                    ASSERT_TRUE(run.player.TabTo(run.ButtonIn("SummaryUI", "CloseButton")));
                    run.Hit(Key::Enter);
                    run.RunFor(0.5);
                    EXPECT_FALSE(run.Shown("SummaryUI"));
                    EXPECT_TRUE(run.player.FocusIn(run.Find("QuestFailed")));
                }},
        EndCase{"free_plays_report", core::GameScenario::RealisticFreeplay,
                [](GameKeys& run) {
                    run.KillTheStorm();
                    for (int i = 0; i < 200 && !run.Shown("SummaryUI"); ++i) run.Frame();
                },
                "SummaryUI", "OpenSkillTreeButton", kSkillTreeOpens},
        EndCase{"a_completed_quest", core::GameScenario::Realistic,
                [](GameKeys& run) { run.CompleteTheFirstQuest(); }, "QuestCompleted",
                "ContinueButton",
                [](GameKeys& run) {
                    ASSERT_TRUE(run.director.ApplyPendingLoad());
                    EXPECT_NE(dynamic_cast<MenuScene*>(run.director.Current()), nullptr);
                }}),
    [](const ::testing::TestParamInfo<EndCase>& test) { return test.param.name; });

}  // namespace
}  // namespace galewright::scenes
