// The main page's Continue: offered only for a game left before its end, it
// brings that game back exactly where it was.
#include <gtest/gtest.h>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/TurningManager.h"
#include "platform/ui/Button.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "testing/ScreenedApp.h"

namespace galewright::scenes {
namespace {

class MenuContinueTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    MenuScene& OpenMenu() {
        director.LoadSceneAsync(core::kMenuSceneName);
        EXPECT_TRUE(director.ApplyPendingLoad());
        Frame();
        return dynamic_cast<MenuScene&>(*director.Current());
    }
};

TEST_F(MenuContinueTest, AGameLeftMidwayIsBroughtBackWhereItWas) {
    EXPECT_FALSE(OpenMenu().ContinueButton->ActiveSelf());

    core::PlayerGameData::GameScenario = core::GameScenario::Realistic;
    auto& game = StartGame();
    game.TurnLeft().PointerDown();
    for (int i = 0; i < 120; ++i) Frame();
    const auto left = game.ReplayTotals();
    // Left for the menu between two frames.
    director.LoadSceneAsync(core::kMenuSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());

    auto& menu = dynamic_cast<MenuScene&>(*director.Current());
    ASSERT_TRUE(menu.ContinueButton->ActiveSelf());
    core::PlayerGameData::ResetForNewRun();
    menu.ContinueButton->Click();
    for (int i = 0; i < 5 && director.Current() == &menu; ++i) Frame();
    auto* continued = dynamic_cast<GameScene*>(director.Current());
    ASSERT_NE(continued, nullptr);
    EXPECT_TRUE(continued->Continued());
    ASSERT_NE(core::PlayerGameData::CurrentQuest, nullptr);
    EXPECT_EQ(core::PlayerGameData::CurrentQuest->id, 1);
    // Swapped in after the menu's frame, it has caught up and not yet played on.
    EXPECT_EQ(continued->ReplayTotals().dump(1), left.dump(1));
    // The finger that held the turn button is gone: the storm turns no more.
    const float heading = continued->TurningManager().TurningDirection.Load();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(continued->TurningManager().TurningDirection.Load(), heading);
}

}  // namespace
}  // namespace galewright::scenes
