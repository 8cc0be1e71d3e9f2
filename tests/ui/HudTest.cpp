/*
 * Checks the in-game display over a simulated screen: the panel that travels with the storm, the
 * speed selector, the toolbar, the dimming of its speed buttons, and map icons. Tests that need a
 * storm call Build() first, construct the display object from an instantiated prefab, change the
 * storm or click a button, and run frames before reading what is drawn. Button tests listen on the
 * signal bus and count what was sent. The placement tests compare rectangles in canvas units, so
 * they hold the panel to what a player would see and not to how its place was chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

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
#include "ui/scores/ScoreBubblePool.h"

namespace galewright::ui::hud {
namespace {

using platform::ui::Vec2;

// Halves go up, not to the nearest even number: 0.5 gives 1 and 2.5 gives 3. The number isn't
// grouped, so 1234.4 reads "1234 MPH".
TEST(HudTextTest, TotalWindIsRoundedToWholeMilesPerHour) {
    const std::pair<float, const char*> cases[] = {{74.6f, "75 MPH"},   {0.4f, "0 MPH"},
                                                   {0.5f, "1 MPH"},     {2.5f, "3 MPH"},
                                                   {199.9f, "200 MPH"}, {1234.4f, "1234 MPH"}};
    for (const auto& [wind, text] : cases) EXPECT_EQ(HurricaneHud::WindText(wind), text) << wind;
}

// A storm of the storm tests with the screens of this folder around it.
class HudTest : public hurricane::testing::StormTest {
  protected:
    // The members are built before this body runs, so the bus exists by the time the signals are
    // declared on it.
    HudTest() { signals::DeclareAllSignals(screens.bus); }
    testing::ScreenWorld screens;
};

TEST_F(HudTest, TheHudRidesOnTheStormAndMirrorsItsWindAndStatus) {
    Build();
    HurricaneHud hud(screens.prefabs.Instantiate(HurricaneHud::kPrefab, screens.root.Screen()),
                     screens.ui, *storm);
    // The storm is changed after the HUD was built; the HUD must pick the values up on the next
    // frame.
    storm->position.Store({3.0f, 2.0f});
    storm->windSpeed = storm->maxWindSpeed;
    storm->gustSpeed = 12.5f;
    storm->stormStatus = "Category 5";
    screens.Frame();

    const float w = hud.StormPanel.Size().x;
    ASSERT_GT(w, 0.0f);
    // The wind part of the bar fills at most 0.9 of the panel's width, reached at the maximum wind
    // speed. The gust part is as wide as the gust speed itself, 12.5 units.
    EXPECT_NEAR(hud.WindSpeed.Size().x, 0.9f * w, 1e-3f);
    EXPECT_FLOAT_EQ(hud.WindSpeed.Size().y, HurricaneHud::kBarHeight);
    EXPECT_FLOAT_EQ(hud.GustSpeed.Size().x, 12.5f);
    EXPECT_FLOAT_EQ(hud.GustSpeed.Size().y, HurricaneHud::kBarHeight);
    EXPECT_EQ(hud.HurricaneCategory.Text(), "Category 5");
    EXPECT_EQ(hud.HurricaneStrength.Text(), "212 MPH");
    const Vec2 stormOnCanvas =
        screens.root.ScreenToCanvas(screens.camera.WorldToScreen({3.0f, 2.0f}));
    // The root's origin is pinned to the storm's projected centre. The panel is placed relative to
    // that, as the placement tests below check.
    EXPECT_EQ(screens.root.Screen().FindByName("HurricaneHud")->Frame().origin, stormOnCanvas);

    // Half the ceiling fills half the wind part of the bar.
    storm->windSpeed = storm->maxWindSpeed / 2.0f;
    screens.Frame();
    EXPECT_NEAR(hud.WindSpeed.Size().x, 0.45f * w, 1e-3f);
}

// The storm's panel around a storm in the middle of the screen, seen as a
// player sees it: where it is drawn against where the storm and its
// forecast line are.
class HudPlacementTest : public HudTest {
  protected:
    void SetUp() override {
        Build();
        // Built here and not in a constructor, because it needs the storm that Build() makes.
        hud = std::make_unique<HurricaneHud>(
            screens.prefabs.Instantiate(HurricaneHud::kPrefab, screens.root.Screen()), screens.ui,
            *storm);
        Steer(0.0f, {0.0f, 0.0f});
    }
    // Puts the storm at a canvas point heading at an angle (degrees, 0 east).
    void Steer(float degrees, Vec2 canvasPoint) {
        // The reverse of Storm(): from canvas through screen to world, so tests can name places in
        // canvas units whatever the camera shows.
        const Vec2 world = screens.camera.ScreenToWorld(screens.root.CanvasToScreen(canvasPoint));
        storm->position.Store({world.x, world.y});
        // The speed stays at 0.2 and only the direction changes: 90 degrees gives (0, 0.2),
        // straight up. No frame is run here, so the panel reacts only once the caller steps time.
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        storm->velocity.Store({0.2f * std::cos(a), 0.2f * std::sin(a)});
    }
    [[nodiscard]] Vec2 Storm() const {
        const auto p = storm->position.Load();
        return screens.root.ScreenToCanvas(screens.camera.WorldToScreen({p.x, p.y}));
    }
    [[nodiscard]] platform::ui::Rect Panel() const { return hud->StormPanel.CanvasRect(); }
    // How near the panel comes to the storm's centre.
    [[nodiscard]] float Clearance() const {
        const platform::ui::Rect r = Panel();
        const Vec2 s = Storm();
        // Distance from a point to a rectangle: on each axis the gap to the nearer edge, or 0
        // between the edges. With a panel from (100, 50) to (200, 90) and a storm at (70, 10) the
        // gaps are 30 and 40, so the result is 50. A storm under the panel gives 0.
        return std::hypot(std::max({r.x - s.x, 0.0f, s.x - r.Max().x}),
                          std::max({r.y - s.y, 0.0f, s.y - r.Max().y}));
    }
    // Whether the panel covers the forecast line: the way ahead of the storm
    // over the given canvas distance.
    [[nodiscard]] bool CoversTheWayAhead(float degrees, float distance) const {
        const float a = degrees * std::numbers::pi_v<float> / 180.0f;
        // Samples the line every 5 units, starting at the storm's centre, so a panel lying over
        // the centre counts as covering the way ahead too.
        for (float d = 0.0f; d <= distance; d += 5.0f) {
            if (Panel().Contains(Storm() + Vec2{std::cos(a), std::sin(a)} * d)) return true;
        }
        return false;
    }
    // Declared in the derived class, so it is destroyed before the storm and the screens it was
    // built from.
    std::unique_ptr<HurricaneHud> hud;
};

TEST_F(HudPlacementTest, ThePanelSitsBehindTheStormClearOfItAndOfTheWayAhead) {
    // A storm standing still keeps the panel above it.
    storm->velocity.Store({0.0f, 0.0f});
    screens.Frame();
    // Sides are numbered in eighths of a turn, anticlockwise from 0 in the east, so 2 is straight
    // above.
    EXPECT_EQ(hud->Side(), 2);
    EXPECT_GT(Panel().y, Storm().y);

    const Vec2 middle{640.0f, 360.0f};
    // The side behind the storm is (heading / 45 + 4) mod 8. Heading 0 gives 4, the west; heading
    // 315 gives 7 + 4 = 11, so 3, the north-west.
    const std::pair<float, int> cases[] = {{0.0f, 4},   {90.0f, 6},  {180.0f, 0}, {270.0f, 2},
                                           {135.0f, 7}, {315.0f, 3}, {45.0f, 5}};
    for (const auto& [heading, side] : cases) {
        Steer(heading, middle);
        // The panel glides to a new side, so it gets a second to arrive before its place is
        // judged.
        screens.RunFor(1.0);
        EXPECT_EQ(hud->Side(), side) << heading;
        EXPECT_FALSE(CoversTheWayAhead(heading, 400.0f)) << heading;
        // Clear of the storm as drawn (its radius is one world unit here).
        EXPECT_GE(Clearance(), screens.camera.PixelsPerUnit()) << heading;
    }
}

// Here the side directly behind the storm may be taken, so the test doesn't fix a side. It asks
// only that the panel overlaps none of the three widgets, stays on the canvas and keeps clear of
// the storm.
TEST_F(HudPlacementTest, ThePanelNeverCoversTheQuestPanelTheToolbarOrTheLog) {
    auto screensLayout =
        screens.prefabs.Instantiate("Prefabs/UI/GameScreens", screens.root.Screen());
    GameUI toolbar(screens.prefabs.Instantiate(GameUI::kPrefab, screens.root.Screen()),
                   screens.bus);
    screens.prefabs.Instantiate("Prefabs/UI/EventLog", screens.root.Screen());
    const platform::ui::Widget* questPanel =
        &screensLayout.Bind<platform::ui::Widget>("QuestPanel");
    const platform::ui::Widget* eventLog = screens.root.Screen().FindByName("EventLog");
    struct Case {
        Vec2 at;
        float heading;
    };
    // Storms near the panels, heading away from them: behind is where they are.
    const Case cases[] = {{{900.0f, 520.0f}, 225.0f},
                          {{734.0f, 600.0f}, 270.0f},
                          {{1150.0f, 330.0f}, 180.0f},
                          {{560.0f, 560.0f}, 0.0f},
                          {{420.0f, 430.0f}, 315.0f}};
    for (const auto& c : cases) {
        Steer(c.heading, c.at);
        screens.RunFor(1.0);
        const platform::ui::Rect panel = Panel();
        for (const platform::ui::Widget* other :
             {questPanel, eventLog, static_cast<const platform::ui::Widget*>(&toolbar.Root())}) {
            // An overlap without width or height has no area, so panels that merely touch edge to
            // edge pass.
            const platform::ui::Rect overlap = panel.Intersect(other->CanvasRect());
            EXPECT_EQ(overlap.width * overlap.height, 0.0f)
                << other->Name() << " at " << c.at.x << "," << c.at.y;
        }
        const Vec2 canvas = screens.root.CanvasSize();
        EXPECT_GE(panel.x, 0.0f);
        EXPECT_GE(panel.y, 0.0f);
        EXPECT_LE(panel.Max().x, canvas.x);
        EXPECT_LE(panel.Max().y, canvas.y);
        EXPECT_GE(Clearance(), screens.camera.PixelsPerUnit()) << c.at.x << "," << c.at.y;
    }
}

TEST_F(HudPlacementTest, AWaveringHeadingLeavesThePanelWhereItIsAndATurnGlidesItOver) {
    // North-east by east, wavering by 8 degrees either way across the middle
    // between the panel's west and south-west sides.
    const Vec2 middle{640.0f, 360.0f};
    // 22.5 degrees lies exactly between the headings for sides 4 and 5, so either is a fair first
    // choice. The rest of the test follows whichever was taken.
    Steer(22.5f, middle);
    screens.RunFor(1.0);
    const int first = hud->Side();
    ASSERT_TRUE(first == 4 || first == 5) << first;
    for (int i = 0; i < 12; ++i) {
        // 22.5 - 8 and 22.5 + 8. Picking the nearest eighth afresh would give side 4 for the first
        // and 5 for the second, and the panel would swing to and fro.
        Steer(i % 2 == 0 ? 14.5f : 30.5f, middle);
        screens.RunFor(0.3);
        EXPECT_EQ(hud->Side(), first) << i;
    }

    // A real turn moves the panel round, a little each frame rather than at once.
    Steer(first == 4 ? 60.0f : -15.0f, middle);
    // Taken before the first frame of the turn, so a jump made in that very frame counts as a
    // step.
    Vec2 before = Panel().Center();
    float longestStep = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        screens.Frame();
        const Vec2 now = Panel().Center();
        longestStep = std::max(longestStep, std::hypot(now.x - before.x, now.y - before.y));
        before = now;
    }
    // 60 degrees is nearest to 45, which puts the panel on side 5; -15 is nearest to 0, which puts
    // it on side 4. Either way it has to change sides.
    EXPECT_EQ(hud->Side(), first == 4 ? 5 : 4);
    EXPECT_LT(longestStep, 60.0f);
}

TEST_F(HudPlacementTest, ScoreBubblesRiseOffTheStormAndItsPanel) {
    auto& effects = screens.root.Screen().Emplace<platform::ui::Widget>("EffectsContainer");
    // Anchored to opposite corners with no extra size, the container covers the whole screen, so
    // bubbles can be placed anywhere on it.
    effects.Transform().anchorMin = {0.0f, 0.0f};
    effects.Transform().anchorMax = {1.0f, 1.0f};
    effects.Transform().sizeDelta = {0.0f, 0.0f};
    scores::ScoreBubblePool bubbles(screens.prefabs, effects, screens.ui);
    // Heading west-north-west: the panel lies east, near the areas hit.
    Steer(160.0f, {640.0f, 360.0f});
    // The panel has to reach its place before the first bubble is spawned, since the bubbles are
    // checked against where it lies now.
    screens.RunFor(1.0);
    const auto p = storm->position.Load();
    const float radius = screens.camera.PixelsPerUnit();
    for (const Vec2 offset : {Vec2{0.0f, 0.0f}, Vec2{0.6f, 0.0f}, Vec2{1.2f, -0.3f},
                              Vec2{0.3f, 0.4f}, Vec2{1.6f, 0.2f}}) {
        const auto& bubble = bubbles.Spawn({p.x + offset.x, p.y + offset.y}, {900, 2400, 0});
        // No frame runs between spawning and reading, so Spawn itself must have found the place.
        // Earlier bubbles are still up, which leaves later ones less room.
        platform::ui::Rect body = bubble.Body().CanvasRect();
        body.height += 20.0f;  // all of its rise
        const platform::ui::Rect onPanel = body.Intersect(Panel());
        EXPECT_EQ(onPanel.width * onPanel.height, 0.0f) << offset.x << "," << offset.y;
        const Vec2 s = Storm();
        // The same point-to-rectangle distance as in Clearance(), here for the bubble's body with
        // its rise included.
        const float nearest = std::hypot(std::max({body.x - s.x, 0.0f, s.x - body.Max().x}),
                                         std::max({body.y - s.y, 0.0f, s.y - body.Max().y}));
        EXPECT_GE(nearest, radius) << offset.x << "," << offset.y;
    }
}

TEST_F(HudTest, WithoutASpeedSkillTheSelectorHidesAndStaysAtZero) {
    Build();
    SpeedUI speed(screens.prefabs.Instantiate(SpeedUI::kPrefab, screens.root.Screen()), screens.ui,
                  screens.bus, *skills);
    // Listens from before the ready signal, so a speed sent during start-up would show in the
    // count as well.
    testing::SignalCount<signals::HurricaneSpeedSignal> sent(screens.bus);
    screens.bus.Fire(signals::GameReadySignal{});
    EXPECT_FALSE(speed.IsShown());
    speed.SlowButton.Click();
    speed.FastButton.Click();
    // ASSERT, because the next lines index into the list. A press is sent even when the level
    // can't change.
    ASSERT_EQ(sent.Count(), 2u);
    EXPECT_EQ(sent.fired[0].Speed, 0);
    EXPECT_EQ(sent.fired[1].Speed, 0);
}

TEST_F(HudTest, TheSpeedRunsUpToTheSkillAndEveryPressIsSent) {
    progression::CapacitySkill fast;
    // The skill's value becomes the highest level the selector offers.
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
    // Slow at 0 stays at 0, five presses of fast give 1, 2, 3, 3, 3, and slow then steps down to
    // 2. Presses at either end repeat the level and don't go past it.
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
    // The counters come before the clicks so that they hear them. Settings is clicked twice to
    // show that its signal is sent for each press and not just for the first.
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
        // The links live only as long as this inner block. Making one applies the button's present
        // state at once, so fast-forward is dim before anything else changes.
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
    // The graphics are gone, so this change must not reach the widget. A link left behind would
    // dim it to 0.33.
    playPause.SetActiveState(false);
    EXPECT_FLOAT_EQ(toolbar.PlayPauseButton.GroupAlpha(), 1.0f);
}

TEST(IconUITest, IconsShrinkAsTheCameraZoomsOut) {
    // The scale is 1 - size / 15, held at 0: size 1 gives 14/15, and 20 gives 0 instead of a
    // negative scale that would flip the icon.
    const std::pair<float, float> cases[] = {
        {1.0f, 14.0f / 15.0f}, {7.5f, 0.5f}, {15.0f, 0.0f}, {20.0f, 0.0f}};
    for (const auto& [size, scale] : cases) EXPECT_NEAR(IconUI::ZoomScale(size), scale, 1e-6f);

    testing::ScreenWorld screens;
    auto& widget = screens.root.Screen().Emplace<platform::ui::Widget>("Icon");
    IconUI icon(widget, screens.ui);
    screens.camera.SetOrthographicSize(7.5f);
    // Setting the camera's size doesn't rescale the icon in this test; the update is called by
    // hand, as is UpdatePosition() after the pan below.
    icon.UpdateZoomScale();
    EXPECT_FLOAT_EQ(widget.Transform().localScale, 0.5f);

    icon.SetWorldPosition({-4.0f, 1.5f});
    // Projects through the camera as it stands at the call, so the same check holds before and
    // after the pan.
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
