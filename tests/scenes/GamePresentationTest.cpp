// A whole game scene with its presentation, headless: the camera eases onto
// the storm, the map follows a drag, the arrow keys steer the storm, and the
// storm object follows the model.
#include "scenes/GamePresentation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "hurricane/HurricaneController.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"
#include "platform/input/KeyState.h"
#include "platform/input/PointerTracker.h"
#include "scenes/GameScene.h"
#include "testing/HeadlessGame.h"

namespace galewright::scenes {
namespace {

using platform::input::Key;
using platform::input::KeyEvent;

// Each test here builds its own GamePresentation over one game that the constructor has already
// started with seed 3, so storm and camera movements repeat from run to run. A frame passes
// through the clock, then the director, which ticks the game, and then the presentation, which
// draws on the result. The game pointer belongs to the director's current scene, and the tests
// never change scenes, so it stays valid throughout.
class GamePresentationTest : public ::testing::Test, public testing::HeadlessGame {
  protected:
    GamePresentationTest() : HeadlessGame({.seed = 3}) {
        // The scenario is static data, so it has to be set before StartGame() builds the scene.
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        game = &StartGame();
    }

    // Passes an empty pointer frame, so only held keys can act. Ending the key frame comes last,
    // after the presentation has read the keys.
    void Frames(GamePresentation& presentation, int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance();
            director.Frame();
            presentation.Frame({}, keys);
            keys.EndFrame();
        }
    }

    GameScene* game = nullptr;
    platform::input::KeyState keys;
};

TEST_F(GamePresentationTest, CameraOpensOnTheStormAndKeepsItInView) {
    ASSERT_NE(game, nullptr);
    GamePresentation presentation(*game, clock);
    const auto start = game->HurricaneManager().position.Load();
    EXPECT_FLOAT_EQ(presentation.Camera().Position().x, start.x);
    EXPECT_FLOAT_EQ(presentation.Camera().OrthographicSize(), GamePresentation::kStartOrthoSize);
    Frames(presentation, 300);
    const auto storm = game->HurricaneManager().position.Load();
    const auto camera = presentation.Camera().Position();
    EXPECT_LT(std::hypot(camera.x - storm.x, camera.y - storm.y), 1.0f);
    // An exact match: the storm object is set to the model's position within the same frame, while
    // the camera may lag by up to one unit.
    EXPECT_EQ(game->HurricaneController().Position(), storm);
    EXPECT_GT(game->HurricaneController().Trail().size(), 1u);
    // The path worker's forecast reaches the storm's line.
    EXPECT_EQ(game->HurricaneController().PathLinePointsSet(),
              hurricane::HurricaneController::kPathLinePoints);
}

TEST_F(GamePresentationTest, TheMapFollowsAMouseDragPlayingOrPausedAndThenEasesBack) {
    using platform::input::kMousePointer;
    using platform::input::PointerPhase;
    ASSERT_NE(game, nullptr);
    // The order matters: the pause signal is a toggle and both passes share one game, so the
    // playing pass must come first. The new presentation gives each pass a fresh camera.
    for (const bool paused : {false, true}) {
        GamePresentation presentation(*game, clock);
        if (paused) app.Signals().Fire(signals::GamePauseToggleSignal{});
        ASSERT_EQ(game->GameManager().Playing(), !paused);
        platform::input::PointerTracker pointers;
        const auto& camera = presentation.Camera();
        pointers.SetScreenHeight(camera.Viewport().y);
        const auto frame = [&] {
            clock.Advance();
            director.Frame();
            presentation.Frame(pointers.Frame(), keys);
            pointers.EndFrame();
        };
        // A 300 x 200 px drag (window pixels, y down) over ten frames.
        pointers.OnPointer({PointerPhase::Down, kMousePointer, 400.0f, 300.0f, 0, false});
        // Taken before a frame has run, so this is the world point under the press while the map
        // is still unmoved.
        const auto grabbed = camera.ScreenToWorld({400.0f, 300.0f});
        for (int i = 1; i <= 10; ++i) {
            const auto step = static_cast<float>(i);
            // Step 10 ends at 400 + 300 = 700 and 300 + 200 = 500, the point checked below.
            pointers.OnPointer({PointerPhase::Move, kMousePointer, 400.0f + 30.0f * step,
                                300.0f + 20.0f * step, 0, false});
            frame();
        }
        const auto under = camera.ScreenToWorld({700.0f, 500.0f});
        EXPECT_NEAR(under.x, grabbed.x, 0.01f) << (paused ? "paused" : "playing");
        EXPECT_NEAR(under.y, grabbed.y, 0.01f) << (paused ? "paused" : "playing");
        pointers.OnPointer({PointerPhase::Up, kMousePointer, 700.0f, 500.0f, 0, false});
        Frames(presentation, 150);
        // Read again after the frames, because in the playing pass the storm has moved on during
        // the easing.
        const auto storm = game->HurricaneManager().position.Load();
        EXPECT_LT(std::hypot(camera.Position().x - storm.x, camera.Position().y - storm.y), 0.5f)
            << (paused ? "paused" : "playing");
    }
}

TEST_F(GamePresentationTest, HoldingTheLeftArrowTurnsTheStormLeft) {
    ASSERT_NE(game, nullptr);
    GamePresentation presentation(*game, clock);
    const float before = game->TurningManager().TurningDirection;
    keys.OnKey(KeyEvent{Key::Left, true, false});
    Frames(presentation, 40);
    keys.OnKey(KeyEvent{Key::Left, false, false});
    Frames(presentation, 1);
    // Adding 360 before the modulo handles a turn across north: from 350 to 10 gives 10 - 350 +
    // 360 = 20. A right turn of 20 would give 340 and fail the upper bound.
    const float turned =
        std::fmod(game->TurningManager().TurningDirection - before + 360.0f, 360.0f);
    EXPECT_GT(turned, 1.0f);
    EXPECT_LT(turned, 180.0f);
    EXPECT_LT(game->TurnLeft().FillAmount(), 1.0f);  // the budget was spent
}

}  // namespace
}  // namespace galewright::scenes
