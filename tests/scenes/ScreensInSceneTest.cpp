// The in-game screens on a real game scene, wired the way the game wires
// them: the toolbar drives the game loop, whose play state shows on the
// speed buttons, and the HUD follows the storm.
#include <gtest/gtest.h>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/HurricaneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/GameScene.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"
#include "ui/UiContext.h"
#include "ui/hud/GameSpeedButtonGraphic.h"
#include "ui/hud/GameUI.h"
#include "ui/hud/HurricaneHud.h"

namespace galewright::scenes {
namespace {

class ScreensInSceneTest : public ::testing::Test, public testing::HeadlessGame {
  protected:
    ScreensInSceneTest() { game = &StartGame(); }

    // One frame, with the screens' tree laid out after it.
    void Frame() {
        HeadlessGame::Frame();
        ui.Update();
    }

    GameScene* game = nullptr;
    platform::ui::UiRoot ui;
    platform::ui::OrthographicCamera camera;
    platform::ui::PrefabLoader prefabs{app.Resources()};
};

TEST_F(ScreensInSceneTest, TheToolbarPausesAndFastForwardsAndTheButtonsShowIt) {
    ASSERT_NE(game, nullptr);
    const galewright::ui::UiContext context{game->Routines(), app.Clock(), ui, camera};
    galewright::ui::hud::GameUI toolbar(
        prefabs.Instantiate(galewright::ui::hud::GameUI::kPrefab, ui.Screen()), app.Signals());
    galewright::ui::hud::GameSpeedButtonGraphic playPause(game->PlayPauseButton(),
                                                          toolbar.PlayPauseButton);
    galewright::ui::hud::GameSpeedButtonGraphic fastForward(game->FastForwardButton(),
                                                            toolbar.FastForwardButton);
    galewright::ui::hud::HurricaneHud hud(
        prefabs.Instantiate(galewright::ui::hud::HurricaneHud::kPrefab, ui.Screen()), context,
        game->HurricaneManager());

    // Playing at normal speed: play/pause bright, fast-forward dimmed.
    EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(toolbar.FastForwardButton.GroupAlpha(), 0.33f);

    toolbar.PlayPauseButton.Click();
    EXPECT_FALSE(game->GameManager().Playing());
    EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 0.33f);
    EXPECT_FLOAT_EQ(toolbar.FastForwardButton.GroupAlpha(), 0.33f);

    // Fast-forward from the pause plays again, and both show it.
    toolbar.FastForwardButton.Click();
    EXPECT_TRUE(game->GameManager().Playing());
    EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(toolbar.FastForwardButton.GroupAlpha(), 1.0f);

    for (int i = 0; i < 30; ++i) Frame();
    const auto& storm = game->HurricaneManager();
    EXPECT_EQ(hud.HurricaneCategory.Text(), storm.stormStatus);
    EXPECT_EQ(hud.HurricaneStrength.Text(),
              galewright::ui::hud::HurricaneHud::WindText(storm.TotalWindSpeed()));
}

}  // namespace
}  // namespace galewright::scenes
