// The menu played by keys alone: the main page in reading order with and
// without a game to continue, the sliding pages from Play to a quest's game,
// and each panel and question over the main page taking the ring, keeping it
// and closing by keys.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "menu/MainMenuController.h"
#include "menu/quests/QuestButton.h"
#include "menu/quests/QuestPage.h"
#include "menu/quests/QuestUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "testing/FocusKeys.h"
#include "testing/ScreenedApp.h"
#include "ui/notification/NotificationDialogFactory.h"
#include "ui/panels/BaseUI.h"
#include "ui/settings/SettingsUI.h"

namespace galewright::scenes {
namespace {

using platform::input::Key;
using platform::ui::Button;
using platform::ui::Widget;
using Names = std::vector<std::string>;

class MenuKeys : public testing::ScreenedApp {
  public:
    MenuScene& OpenMenu() {
        director.LoadSceneAsync(core::kMenuSceneName);
        EXPECT_TRUE(director.ApplyPendingLoad());
        Frame();
        return Menu();
    }
    MenuScene& Menu() { return dynamic_cast<MenuScene&>(*director.Current()); }
    menu::MainMenuController& Controller() { return *Menu().Controller(); }
    // Plays a little of the first quest and leaves it, then opens the menu
    // as the next start of the game does; it offers to continue that game.
    MenuScene& LeaveAGameMidway() {
        core::PlayerGameData::GameScenario = core::GameScenario::Realistic;
        StartGame();
        for (int i = 0; i < 60; ++i) Frame();
        // As at the next start of the game: nothing chosen yet.
        core::PlayerGameData::ResetForNewRun();
        return OpenMenu();
    }
    // A key, then a frame for the scene to answer it.
    void Hit(Key key, bool shift = false) {
        player.Press(key, shift);
        Frame();
    }
    // Every control of one round of Tab lies inside the widget.
    void ExpectRoundInside(const Widget& panel) {
        const auto round = player.Round();
        EXPECT_FALSE(round.empty());
        for (const Widget* w : round) {
            const Widget* up = w;
            while (up != nullptr && up != &panel) up = up->Parent();
            EXPECT_NE(up, nullptr) << w->PathName() << " is outside " << panel.Name();
        }
    }

    testing::FocusKeys player{root, keys};
};

class MenuKeysTest : public ::testing::Test, public MenuKeys {};

// The main page as a first launch and as a launch after a game left midway
// show it: the controls the ring visits, and what Enter does on the first.
struct MainPageCase {
    const char* name;
    bool gameLeft;
    Names order;
    // Checks what the first control did when it was used.
    std::function<void(MenuKeys&)> afterFirst;
};

void PrintTo(const MainPageCase& page, std::ostream* out) {
    *out << page.name;
}

class MainPageKeysTest : public ::testing::TestWithParam<MainPageCase>, public MenuKeys {};

TEST_P(MainPageKeysTest, TheRingReadsTopToBottomAndEnterUsesTheFirstButton) {
    const MainPageCase& page = GetParam();
    MenuScene& menu = page.gameLeft ? LeaveAGameMidway() : OpenMenu();
    // Until there is a games service the high scores cannot open: the ring
    // passes them by.
    ASSERT_FALSE(menu.HighScoresButton->Interactable());
    EXPECT_EQ(player.ControlNames(), page.order);
    EXPECT_EQ(player.Focused(), nullptr);
    Hit(Key::Down);
    EXPECT_EQ(player.Focused()->Name(), page.order.front());
    Hit(Key::Down);
    Hit(Key::Down);
    EXPECT_EQ(player.Focused()->Name(), page.order[2]);
    Hit(Key::Tab, true);
    EXPECT_EQ(player.Focused()->Name(), page.order[1]);
    Hit(Key::Up);
    EXPECT_EQ(player.Focused()->Name(), page.order.front());
    // Moving the ring clicks nothing.
    EXPECT_FALSE(Controller().TutorialUI()->IsShown());
    EXPECT_EQ(Controller().CurrentPage, 0);
    EXPECT_FALSE(Controller().GameStarting());
    Hit(Key::Enter);
    page.afterFirst(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, MainPageKeysTest,
    ::testing::Values(MainPageCase{"first", false,
                                   Names{"PlayButton", "HowToPlayButton", "UpgradesButton",
                                         "SettingsButton", "QuitButton"},
                                   [](MenuKeys& run) {
                                       EXPECT_EQ(run.Controller().CurrentPage, 1);
                                       EXPECT_FALSE(run.Controller().GameStarting());
                                   }},
                      MainPageCase{"after_a_game_left_midway", true,
                                   Names{"ContinueButton", "PlayButton", "HowToPlayButton",
                                         "UpgradesButton", "SettingsButton", "QuitButton"},
                                   [](MenuKeys& run) {
                                       // The game came back behind the loading bar.
                                       for (int i = 0; i < 5 && run.director.Current()->Name() !=
                                                                    core::kGameSceneName;
                                            ++i) {
                                           run.Frame();
                                       }
                                       auto* game =
                                           dynamic_cast<GameScene*>(run.director.Current());
                                       ASSERT_NE(game, nullptr);
                                       EXPECT_TRUE(game->Continued());
                                   }}),
    [](const ::testing::TestParamInfo<MainPageCase>& test) { return test.param.name; });

// The pages read the same way on a wide screen and on a phone held upright,
// where the quest browser's buttons stand in one row under the quests.
struct WindowCase {
    const char* name;
    float width;
    float height;
    Names questPage;
};

void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.name;
}

class MenuPagesKeysTest : public ::testing::TestWithParam<WindowCase>, public MenuKeys {};

TEST_P(MenuPagesKeysTest, KeysAloneGoFromPlayThroughAScenarioToAQuestsGameAndBackUpThePages) {
    root.SetScreenSize({GetParam().width, GetParam().height});
    auto& menu = OpenMenu();
    auto& c = Controller();
    int loads = 0;
    const auto subscription = app.Messages().Receive<core::SceneLoadMessage>(
        [&loads](const core::SceneLoadMessage&) { ++loads; });
    // Each sliding page: how it is reached, the controls it offers at a first
    // launch, and where its back button leads.
    struct Page {
        const char* name;
        Widget* (*rect)(menu::MainMenuController&);
        const char* forward;
        Names order;
    };
    const Page pages[] = {
        {"scenarios", [](menu::MainMenuController& m) { return m.scenarioRect; }, "RealisticButton",
         Names{"RealisticButton", "GlobalWarmingButton", "BackButton"}},
        {"quests", [](menu::MainMenuController& m) { return m.realisticQuestRect; }, nullptr,
         GetParam().questPage},
    };
    Hit(Key::Enter);
    ASSERT_EQ(player.Focused(), menu.PlayButton);
    Hit(Key::Enter);
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const Page& page = pages[i];
        SCOPED_TRACE(page.name);
        EXPECT_EQ(c.CurrentPage, static_cast<int>(i) + 1);
        RunFor(0.5);
        Widget& rect = *page.rect(c);
        // The page slid in with the ring on its first control.
        ASSERT_NE(player.Focused(), nullptr);
        EXPECT_EQ(player.Focused()->Name(), page.order.front());
        EXPECT_TRUE(player.FocusIn(rect));
        EXPECT_EQ(player.ControlNames(), page.order);
        ExpectRoundInside(rect);
        if (page.forward != nullptr) {
            ASSERT_TRUE(player.TabTo(*rect.FindByName(page.forward)));
            Hit(Key::Space);
        }
    }
    auto& quests = *c.RealisticQuestUI();
    // A locked quest cannot take the ring.
    for (const auto& button : quests.Pages()[0]->Buttons()) {
        EXPECT_EQ(root.Navigator().Reachable(button->Root()), button->Unlocked());
    }
    // Back by keys, page by page, to the main page.
    for (int page = 2; page > 0; --page) {
        Widget& rect = page == 2 ? *c.realisticQuestRect : *c.scenarioRect;
        ASSERT_TRUE(player.TabTo(*rect.FindByName("BackButton")));
        Hit(Key::Enter);
        EXPECT_EQ(c.CurrentPage, page - 1);
        RunFor(0.5);
    }
    EXPECT_EQ(player.Focused(), menu.PlayButton);
    EXPECT_EQ(loads, 0);

    // And forward again, to the first quest's game.
    Hit(Key::Enter);
    RunFor(0.5);
    ASSERT_TRUE(player.TabTo(*c.scenarioRect->FindByName("RealisticButton")));
    Hit(Key::Enter);
    RunFor(0.5);
    ASSERT_TRUE(player.TabTo(quests.Pages()[0]->Buttons()[0]->Root()));
    Hit(Key::Enter);
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(director.ApplyPendingLoad());
    EXPECT_EQ(director.Current()->Name(), core::kGameSceneName);
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuPagesKeysTest,
                         ::testing::Values(WindowCase{"wide", 1280, 720,
                                                      Names{"QuestButton", "RightButton",
                                                            "BackButton", "UpgradesButton"}},
                                           WindowCase{"upright", 720, 1280,
                                                      Names{"QuestButton", "BackButton",
                                                            "RightButton", "UpgradesButton"}}),
                         [](const ::testing::TestParamInfo<WindowCase>& test) {
                             return test.param.name;
                         });

TEST_F(MenuKeysTest, EachPanelOverTheMainPageTakesTheRingKeepsItAndClosesByKeys) {
    auto& menu = OpenMenu();
    struct Panel {
        const char* name;
        // Opens the panel as the player would.
        std::function<void()> open;
        const char* closeButton;
        // Whether the back key closes it too.
        bool escapeCloses;
    };
    const auto byKeys = [this](Button* opener) {
        return [this, opener] {
            ASSERT_TRUE(player.TabTo(*opener));
            Hit(Key::Enter);
        };
    };
    const Panel panels[] = {
        {"SkillTreeUI", byKeys(menu.UpgradesButton), "CloseButton", true},
        {"TutorialUI", byKeys(menu.HowToPlayButton), "CloseButton", true},
        {"SettingsUI", byKeys(menu.SettingsButton), "OkButton", true},
        {"QuitDialog", byKeys(menu.QuitButton), "CancelButton", true},
        // A failure notice, as a damaged save file opens one.
        {"NotificationDialog",
         [this] { app.Dialogs()->Show("Error", "Your saved progress could not be read."); },
         "OkButton", true},
    };
    for (const Panel& p : panels) {
        for (const bool byEscape : {false, true}) {
            SCOPED_TRACE(std::string(p.name) + (byEscape ? " closed by Escape" : ""));
            if (byEscape && !p.escapeCloses) continue;
            p.open();
            RunFor(0.6);
            Widget* panel = root.Root().FindByName(p.name);
            ASSERT_NE(panel, nullptr);
            ASSERT_TRUE(panel->ActiveInHierarchy());
            EXPECT_TRUE(player.FocusIn(*panel));
            ExpectRoundInside(*panel);
            if (byEscape) {
                Hit(Key::Escape);
            } else {
                ASSERT_TRUE(player.TabTo(*panel->FindByName(p.closeButton)));
                Hit(Key::Enter);
            }
            RunFor(0.6);
            panel = root.Root().FindByName(p.name);
            EXPECT_TRUE(panel == nullptr || !panel->ActiveInHierarchy());
            EXPECT_FALSE(Controller().QuitDialogShown());
            // Back on the page, the ring starts again from its first button.
            EXPECT_EQ(player.Focused(), menu.PlayButton);
        }
    }
    EXPECT_FALSE(device.quitRequested);
    // The quit question's other answer ends the application.
    ASSERT_TRUE(player.TabTo(*menu.QuitButton));
    Hit(Key::Enter);
    ASSERT_TRUE(player.TabTo(*menu.QuitDialogQuitButton));
    Hit(Key::Enter);
    EXPECT_TRUE(device.quitRequested);
}

TEST_F(MenuKeysTest, TheSettingsSlidersStepUnderTheArrowsAndTheNameFieldTakesTyping) {
    auto& menu = OpenMenu();
    ASSERT_TRUE(player.TabTo(*menu.SettingsButton));
    Hit(Key::Enter);
    RunFor(0.6);
    auto& settings = *menu.Settings();
    auto& music = settings.Panel().Bind<platform::ui::Slider>("MusicVolumeSlider");
    ASSERT_TRUE(player.TabTo(music));
    const float before = music.Value();
    Hit(Key::Left);
    EXPECT_LT(music.Value(), before);
    Hit(Key::Right);
    EXPECT_FLOAT_EQ(music.Value(), before);
    auto& name = settings.Panel().Bind<platform::ui::TextField>("PlayerNameField");
    if (name.ActiveInHierarchy()) {
        ASSERT_TRUE(player.TabTo(name));
        EXPECT_EQ(root.FocusedField(), &name);
    }
}

}  // namespace
}  // namespace galewright::scenes
