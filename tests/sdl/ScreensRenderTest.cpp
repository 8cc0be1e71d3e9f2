#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PixelProbe.h"
#include "core/GameSpeedButton.h"
#include "hurricane/StormFixture.h"
#include "platform/Resources.h"
#include "platform/Routines.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"
#include "ui/hud/GameSpeedButtonGraphic.h"
#include "ui/hud/GameUI.h"
#include "ui/hud/HurricaneHud.h"
#include "ui/hud/SpeedUI.h"
#include "ui/log/FadingLogger.h"
#include "ui/notification/NotificationDialogFactory.h"
#include "ui/scores/ScoreBubblePool.h"
#include "ui/settings/ISoundSettings.h"
#include "ui/settings/SettingsUI.h"

namespace galewright::platform::sdl {
namespace {

using testing::Pixel;

class FixedVolumes final : public galewright::ui::settings::ISoundSettings {
  public:
    [[nodiscard]] float MusicVolume() const override { return 0.7f; }
    [[nodiscard]] float SoundVolume() const override { return 0.4f; }
    void SetMusicVolume(float) override {}
    void SetSoundVolume(float) override {}
};

// The in-game screens drawn by the software renderer over a plain sea, as a
// player sees them at 1280×720; the frame is also saved as a PNG in the test
// data folder for a look.
class ScreensRenderTest : public hurricane::testing::StormTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer));
        signals::DeclareAllSignals(screenBus);
        camera.SetOrthographicSize(10.0f);
    }

    // Lays out, runs one frame of routines and draws everything over the sea.
    void Draw(const char* pngName) {
        clock.Advance();
        root.Update();
        routines.Tick(clock.DeltaTime());
        root.Update();
        FontCache fonts(log, resources);
        TextureCache textures(renderer.get(), log, resources);
        UiRenderer ui(renderer.get(), fonts, textures);
        SDL_SetRenderDrawColor(renderer.get(), 0x12, 0x3A, 0x5C, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(root);
        SDL_RenderFlush(renderer.get());
        testing::SaveForALook(renderer.get(), pngName);
    }

    // The colour at a point in reference units from the bottom-left.
    [[nodiscard]] Pixel At(int x, int y) const { return testing::PixelProbe(*surface).At(x, y); }
    // Pixels in a box that are near a colour.
    [[nodiscard]] int Count(int x0, int y0, int x1, int y1, Pixel colour) const {
        return testing::PixelProbe(*surface).Count(x0, y0, x1, y1, colour);
    }

    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    Resources resources{galewright::testing::AssetsFolder()};
    platform::SignalBus screenBus;
    RoutineRunner routines;
    ui::UiRoot root;
    ui::OrthographicCamera camera;
    ui::PrefabLoader prefabs{resources};
    galewright::ui::UiContext context{routines, clock, root, camera};
};

TEST_F(ScreensRenderTest, TheHudLogBubblesAndToolbarAreDrawnOverTheMap) {
    progression::CapacitySkill fast;
    fast.HurricaneVelocity = 3;
    Build(fast);
    storm->position.Store({-2.0f, -1.0f});
    storm->windSpeed = 150.0f;
    storm->gustSpeed = 14.0f;
    storm->stormStatus = "Category 4";

    galewright::ui::hud::HurricaneHud hud(
        prefabs.Instantiate(galewright::ui::hud::HurricaneHud::kPrefab, root.Screen()), context,
        *storm);
    galewright::ui::hud::GameUI toolbar(
        prefabs.Instantiate(galewright::ui::hud::GameUI::kPrefab, root.Screen()), screenBus);
    core::GameSpeedButton fastForward;
    fastForward.SetActiveState(false);
    galewright::ui::hud::GameSpeedButtonGraphic dimmed(fastForward, toolbar.FastForwardButton);
    galewright::ui::hud::SpeedUI speed(
        prefabs.Instantiate(galewright::ui::hud::SpeedUI::kPrefab, root.Screen()), context,
        screenBus, *skills);
    screenBus.Fire(signals::GameReadySignal{});
    speed.FastButton.Click();
    speed.FastButton.Click();

    prefabs.Instantiate("Prefabs/UI/EventLog", root.Screen());
    galewright::ui::log::FadingLogger eventLog(screenBus, {});
    eventLog.Initialize(root.Root(), routines);
    eventLog.LogText(
        "Florida<color=orange>+120,000 Damage</color> <color=blue>+45,500 Flood</color> "
        "<color=red>+312 Deaths</color>");
    eventLog.LogText("Cuba<color=orange>+5,000 Damage</color> <color=red>+12 Deaths</color>");
    eventLog.LogText("Bahamas<color=blue>+8,250 Flood</color> ");

    auto& container = root.Screen().Emplace<ui::Widget>("ScoreBubbleContainer");
    container.Transform().anchorMin = {0.0f, 0.0f};
    container.Transform().anchorMax = {1.0f, 1.0f};
    container.Transform().sizeDelta = {0.0f, 0.0f};
    galewright::ui::scores::ScoreBubblePool bubbles(prefabs, container, context);
    bubbles.Spawn({6.0f, 3.0f}, {5000, 1200, 12});
    Draw("screens-hud.png");

    // The HUD sits over the storm: its panel, the teal wind bar and the gusts.
    const ui::Vec2 stormAt = root.ScreenToCanvas(camera.WorldToScreen({-2.0f, -1.0f}));
    const int sx = static_cast<int>(stormAt.x);
    const int sy = static_cast<int>(stormAt.y);
    EXPECT_GT(Count(sx - 150, sy, sx + 150, sy + 150, {0x2B, 0xC4, 0xB8}), 3000) << "wind bar";
    EXPECT_GT(Count(sx - 150, sy, sx + 150, sy + 150, {0xFF, 0xD5, 0x4A}), 200) << "gust bar";
    // The log's three lines are light plates in the top-left corner.
    EXPECT_GT(Count(16, 600, 486, 704, {0xEE, 0xF4, 0xF8}), 20000) << "log plates";
    EXPECT_GT(Count(16, 600, 486, 704, {255, 128, 0}), 50) << "orange damage text";
    // The toolbar's buttons at the top-right, the speed selector at the bottom.
    EXPECT_GT(Count(900, 644, 1264, 704, {0x16, 0x70, 0x7A}), 8000) << "toolbar";
    EXPECT_GT(Count(500, 20, 780, 112, {0x0B, 0x1C, 0x2E}), 8000) << "speed selector";
}

TEST_F(ScreensRenderTest, SettingsAndANotificationAreDrawnOverTheScreen) {
    FixedVolumes volumes;
    galewright::ui::settings::SettingsUI settings(
        prefabs.Instantiate(galewright::ui::settings::SettingsUI::kPrefab, root.Screen()),
        screenBus, volumes);
    Draw("screens-settings.png");
    // The teal title bar, and the music slider filled to 0.7 of its track.
    EXPECT_GT(Count(380, 480, 900, 536, {0x16, 0x70, 0x7A}), 20000) << "settings title bar";
    EXPECT_GT(Count(562, 410, 760, 430, {0x2B, 0xC4, 0xB8}), 3000) << "music fill";
    EXPECT_LT(Count(790, 410, 858, 430, {0x2B, 0xC4, 0xB8}), 100) << "beyond the music fill";

    galewright::ui::notification::NotificationDialogFactory dialogs(prefabs, root.Dialogs(), log);
    ASSERT_NE(dialogs.Show("Save file damaged",
                           "Your progress could not be read. A fresh save has been started; "
                           "the damaged file was kept beside it."),
              nullptr);
    Draw("screens-dialog.png");
    EXPECT_GT(Count(340, 460, 940, 516, {0xB4, 0x55, 0x3A}), 20000) << "dialog title bar";
    EXPECT_GT(Count(560, 210, 720, 250, {0x1F, 0xA2, 0xA6}), 4000) << "OK button";
}

}  // namespace
}  // namespace galewright::platform::sdl
