// A new player's first quest, from the menu and back, played through the
// widget tree on the manual clock: Play, the realistic scenario, quest 1, a
// game steered by the quest bot, Continue, and the quest page again.
#include <gtest/gtest.h>

#include "BotSteering.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "menu/MainMenuController.h"
#include "menu/quests/QuestUI.h"
#include "platform/input/KeyState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/ScreenHost.h"
#include "testing/ScreenedApp.h"
#include "testing/TestSupport.h"

namespace galewright::sim {
namespace {

using platform::ui::Button;

class MenuJourneyTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    scenes::MenuScene& Menu() { return dynamic_cast<scenes::MenuScene&>(*director.Current()); }
    Button* Find(std::string_view name) {
        return dynamic_cast<Button*>(root.Root().FindByName(name));
    }
};

TEST_F(MenuJourneyTest, FromLaunchThroughTheFirstQuestBackToItsPage) {
    director.LoadSceneAsync(core::kMenuSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    root.Update();
    Menu().PlayButton->Click();
    RunFor(0.4);
    Button* realistic = Find("RealisticButton");
    ASSERT_NE(realistic, nullptr);
    realistic->Click();
    RunFor(0.4);
    auto& browser = *Menu().Controller()->RealisticQuestUI();
    auto& first = *browser.Pages().at(0)->Buttons().at(0);
    ASSERT_EQ(first.Quest->id, 1);
    dynamic_cast<Button&>(first.Root()).Click();
    Frame();
    ASSERT_EQ(director.Current()->Name(), core::kGameSceneName);

    // The bot steers until the game ends; a completed quest shows its panel.
    auto& game = dynamic_cast<scenes::GameScene&>(*director.Current());
    BotSteering bot(game, resources);
    while (game.GameManager().Playing() && game.GameManager().SimulationTicks() < 18000) {
        bot.Before();
        Frame();
    }
    ASSERT_TRUE(app.PlayerDataManager().QuestCompleted(1));
    Button* proceed = Find("ContinueButton");
    ASSERT_NE(proceed, nullptr);
    proceed->Click();
    Frame();

    // Back in the menu, on the quest's own page: quest 1 done and paid,
    // quest 2 open.
    ASSERT_EQ(director.Current()->Name(), core::kMenuSceneName);
    auto& controller = *Menu().Controller();
    EXPECT_EQ(controller.CurrentPage, 2);
    EXPECT_EQ(controller.realisticQuestRect->Transform().anchoredPosition,
              (platform::ui::Vec2{0.0f, 0.0f}));
    const auto& buttons = controller.RealisticQuestUI()->Pages().at(0)->Buttons();
    EXPECT_TRUE(controller.RealisticQuestUI()->Pages().at(0)->IsShown());
    EXPECT_TRUE(buttons.at(0)->Completed.ActiveSelf());
    EXPECT_EQ(buttons.at(0)->SPText.Text(), "0 Hurricane Points");
    EXPECT_FALSE(buttons.at(1)->Locked.ActiveSelf());
    EXPECT_TRUE(dynamic_cast<Button&>(buttons.at(1)->Root()).Interactable());
    EXPECT_TRUE(buttons.at(2)->Locked.ActiveSelf());
}

}  // namespace
}  // namespace galewright::sim
