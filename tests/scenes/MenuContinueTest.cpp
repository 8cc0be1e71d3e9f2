// The main page's Continue: offered only for a game left before its end, it
// brings that game back exactly where it was.
#include <gtest/gtest.h>

#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "damage/StormSeries.h"
#include "hurricane/HurricaneController.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"
#include "platform/ui/Button.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "testing/ScreenedApp.h"

namespace galewright::scenes {
namespace {

class MenuContinueTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    // One frame of the window: the scene, then the presentation over it.
    void FrameWith(GamePresentation& presentation) {
        Frame();
        presentation.Frame({}, keys);
    }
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

TEST_F(MenuContinueTest, AContinuedGameDrawsTheTrailAndStoryOfTheGameBeforeTheBreak) {
    core::PlayerGameData::GameScenario = core::GameScenario::Realistic;
    auto& game = StartGame();
    std::vector<platform::Vector2> trail;
    std::vector<damage::StormSample> story;
    {
        // As the window makes it once the scene is in.
        GamePresentation presentation(game, clock);
        game.TurnLeft().PointerDown();
        for (int i = 0; i < 150; ++i) FrameWith(presentation);
        game.TurnLeft().PointerUp();
        for (int i = 0; i < 150; ++i) FrameWith(presentation);
        trail = game.HurricaneController().Trail();
        story = game.StormSeries().Samples();
    }
    ASSERT_GT(trail.size(), 20U);
    ASSERT_GT(story.size(), 5U);
    director.LoadSceneAsync(core::kMenuSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());

    auto& menu = dynamic_cast<MenuScene&>(*director.Current());
    core::PlayerGameData::ResetForNewRun();
    menu.ContinueButton->Click();
    for (int i = 0; i < 5 && director.Current() == &menu; ++i) Frame();
    auto* continued = dynamic_cast<GameScene*>(director.Current());
    ASSERT_NE(continued, nullptr);
    ASSERT_TRUE(continued->Continued());
    const GamePresentation presentation(*continued, clock);
    EXPECT_EQ(continued->HurricaneController().Trail(), trail);
    const auto& again = continued->StormSeries().Samples();
    ASSERT_EQ(again.size(), story.size());
    for (std::size_t i = 0; i < story.size(); ++i) {
        EXPECT_EQ(again[i].tick, story[i].tick);
        EXPECT_EQ(again[i].position, story[i].position);
        EXPECT_EQ(again[i].strength, story[i].strength);
        EXPECT_EQ(again[i].deaths, story[i].deaths);
    }
}

// A free-play game ends when its storm dies, though its clock runs on: the
// report is up and its score may be posted, so it is no game to continue.
// One whose storm lives on is.
TEST_F(MenuContinueTest, AFreePlayGameIsOfferedUntilItsStormDies) {
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "the storm died" : "the storm lives");
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        auto& game = StartGame();
        Frame();
        // Far out on cold water, where a new storm cannot live.
        if (dies) game.HurricaneManager().position.Store({-20.0f, -30.0f});
        for (int i = 0; i < 300 && !game.HurricaneManager().Dead(); ++i) Frame();
        ASSERT_EQ(game.HurricaneManager().Dead(), dies);
        director.LoadSceneAsync(core::kMenuSceneName);
        ASSERT_TRUE(director.ApplyPendingLoad());
        EXPECT_EQ(dynamic_cast<MenuScene&>(*director.Current()).ContinueButton->ActiveSelf(),
                  !dies);
        clock.AdvanceUtc(2.0);
    }
}

}  // namespace
}  // namespace galewright::scenes
