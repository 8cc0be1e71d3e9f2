#include <gtest/gtest.h>

#include <memory>

#include "core/GameSpeedButton.h"
#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/SettingsSignals.h"
#include "core/signals/SkillSignals.h"
#include "hurricane/StormFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/UiFixture.h"
#include "ui/hud/GameSpeedButtonGraphic.h"
#include "ui/hud/GameUI.h"
#include "ui/hud/HurricaneHud.h"
#include "ui/hud/IconUI.h"
#include "ui/hud/SpeedUI.h"

namespace galewright::ui::hud {
namespace {

using platform::ui::Vec2;

TEST(HudTextTest, TotalWindIsRoundedToWholeMilesPerHour) {
    const std::pair<float, const char*> cases[] = {{74.6f, "75 MPH"},   {0.4f, "0 MPH"},
                                                   {0.5f, "1 MPH"},     {2.5f, "3 MPH"},
                                                   {199.9f, "200 MPH"}, {1234.4f, "1234 MPH"}};
    for (const auto& [wind, text] : cases) EXPECT_EQ(HurricaneHud::WindText(wind), text) << wind;
}

// A storm of the storm tests with the screens of this folder around it.
class HudTest : public hurricane::testing::StormTest {
  protected:
    HudTest() { signals::DeclareAllSignals(screens.bus); }
    testing::ScreenWorld screens;
};

TEST_F(HudTest, TheHudRidesOnTheStormAndMirrorsItsWindAndStatus) {
    Build();
    HurricaneHud hud(screens.prefabs.Instantiate(HurricaneHud::kPrefab, screens.root.Screen()),
                     screens.ui, *storm);
    storm->position.Store({3.0f, 2.0f});
    storm->windSpeed = storm->maxWindSpeed;
    storm->gustSpeed = 12.5f;
    storm->stormStatus = "Category 5";
    screens.Frame();

    const float w = screens.root.Screen().FindByName("HurricaneHud")->Size().x;
    ASSERT_GT(w, 0.0f);
    EXPECT_NEAR(hud.WindSpeed.Size().x, 0.9f * w, 1e-3f);
    EXPECT_FLOAT_EQ(hud.WindSpeed.Size().y, HurricaneHud::kBarHeight);
    EXPECT_FLOAT_EQ(hud.GustSpeed.Size().x, 12.5f);
    EXPECT_FLOAT_EQ(hud.GustSpeed.Size().y, HurricaneHud::kBarHeight);
    EXPECT_EQ(hud.HurricaneCategory.Text(), "Category 5");
    EXPECT_EQ(hud.HurricaneStrength.Text(), "212 MPH");
    const Vec2 stormOnCanvas =
        screens.root.ScreenToCanvas(screens.camera.WorldToScreen({3.0f, 2.0f}));
    EXPECT_EQ(screens.root.Screen().FindByName("HurricaneHud")->Frame().origin, stormOnCanvas);

    // Half the ceiling fills half the wind part of the bar.
    storm->windSpeed = storm->maxWindSpeed / 2.0f;
    screens.Frame();
    EXPECT_NEAR(hud.WindSpeed.Size().x, 0.45f * w, 1e-3f);
}

TEST_F(HudTest, WithoutASpeedSkillTheSelectorHidesAndStaysAtZero) {
    Build();
    SpeedUI speed(screens.prefabs.Instantiate(SpeedUI::kPrefab, screens.root.Screen()), screens.ui,
                  screens.bus, *skills);
    testing::SignalCount<signals::HurricaneSpeedSignal> sent(screens.bus);
    screens.bus.Fire(signals::GameReadySignal{});
    EXPECT_FALSE(speed.IsShown());
    speed.SlowButton.Click();
    speed.FastButton.Click();
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(sent.fired[0].Speed, 0);
    EXPECT_EQ(sent.fired[1].Speed, 0);
}

TEST_F(HudTest, TheSpeedRunsUpToTheSkillAndEveryPressIsSent) {
    progression::CapacitySkill fast;
    fast.HurricaneVelocity = 3;
    Build(fast);
    SpeedUI speed(screens.prefabs.Instantiate(SpeedUI::kPrefab, screens.root.Screen()), screens.ui,
                  screens.bus, *skills);
    testing::SignalCount<signals::HurricaneSpeedSignal> sent(screens.bus);
    screens.bus.Fire(signals::GameReadySignal{});
    EXPECT_TRUE(speed.IsShown());
    EXPECT_EQ(speed.MaxSpeed(), 3);

    speed.SlowButton.Click();  // already at 0
    for (int i = 0; i < 5; ++i) speed.FastButton.Click();
    speed.SlowButton.Click();
    std::vector<std::int32_t> levels;
    for (const auto& s : sent.fired) levels.push_back(s.Speed);
    EXPECT_EQ(levels, (std::vector<std::int32_t>{0, 1, 2, 3, 3, 3, 2}));
    screens.Frame();
    EXPECT_EQ(speed.SpeedText.Text(), "2");
    speed.Toggle();
    EXPECT_FALSE(speed.IsShown());
}

TEST(GameUITest, EachToolbarButtonFiresItsSignal) {
    testing::ScreenWorld screens;
    GameUI toolbar(screens.prefabs.Instantiate(GameUI::kPrefab, screens.root.Screen()),
                   screens.bus);
    EXPECT_EQ(toolbar.Root().Name(), "GameUI");
    testing::SignalCount<signals::SkillTreeUIToggleSignal> skillTree(screens.bus);
    testing::SignalCount<signals::ToggleSettingsSignal> settings(screens.bus);
    testing::SignalCount<signals::GamePauseToggleSignal> pause(screens.bus);
    testing::SignalCount<signals::GameFastForwardSignal> fastForward(screens.bus);
    toolbar.SkillTreeButton.Click();
    toolbar.SettingsButton.Click();
    toolbar.SettingsButton.Click();
    toolbar.PlayPauseButton.Click();
    toolbar.FastForwardButton.Click();
    EXPECT_EQ(skillTree.Count(), 1u);
    EXPECT_EQ(settings.Count(), 2u);
    EXPECT_EQ(pause.Count(), 1u);
    EXPECT_EQ(fastForward.Count(), 1u);
}

TEST(GameSpeedButtonGraphicTest, TheButtonsDimWithTheirStateAndLetGoOfTheWidget) {
    testing::ScreenWorld screens;
    GameUI toolbar(screens.prefabs.Instantiate(GameUI::kPrefab, screens.root.Screen()),
                   screens.bus);
    core::GameSpeedButton playPause;
    core::GameSpeedButton fastForward;
    fastForward.SetActiveState(false);  // before the link: applied when it is made
    {
        GameSpeedButtonGraphic playGraphic(playPause, toolbar.PlayPauseButton);
        GameSpeedButtonGraphic fastGraphic(fastForward, toolbar.FastForwardButton);
        EXPECT_FLOAT_EQ(toolbar.FastForwardButton.GroupAlpha(), 0.33f);
        EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 1.0f);
        playPause.SetActiveState(false);
        EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 0.33f);
        fastForward.SetActiveState(true);
        playPause.SetActiveState(true);
        EXPECT_FLOAT_EQ(toolbar.FastForwardButton.GroupAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 1.0f);
    }
    playPause.SetActiveState(false);
    EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 1.0f);
}

TEST(IconUITest, IconsShrinkAsTheCameraZoomsOut) {
    const std::pair<float, float> cases[] = {
        {1.0f, 14.0f / 15.0f}, {7.5f, 0.5f}, {15.0f, 0.0f}, {20.0f, 0.0f}};
    for (const auto& [size, scale] : cases) EXPECT_NEAR(IconUI::ZoomScale(size), scale, 1e-6f);

    testing::ScreenWorld screens;
    auto& widget = screens.root.Screen().Emplace<platform::ui::Widget>("Icon");
    IconUI icon(widget, screens.ui);
    screens.camera.SetOrthographicSize(7.5f);
    icon.UpdateZoomScale();
    EXPECT_FLOAT_EQ(widget.Transform().localScale, 0.5f);

    icon.SetWorldPosition({-4.0f, 1.5f});
    const auto at = [&] {
        return screens.root.ScreenToCanvas(screens.camera.WorldToScreen({-4.0f, 1.5f}));
    };
    EXPECT_EQ(widget.Frame().origin, at());
    screens.camera.SetPosition({2.0f, 2.0f});
    icon.UpdatePosition();
    EXPECT_EQ(widget.Frame().origin, at());
}

}  // namespace
}  // namespace galewright::ui::hud
