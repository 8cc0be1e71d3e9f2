/*
 * Builds the game's interface and a running game scene in memory, draws them through SDL into a
 * surface, and judges the result by counting pixels near expected colours and by comparing widget
 * rectangles. One fixture puts widgets into its own root and draws them with a single helper; the
 * other loads a real scene and runs it frame by frame until damage reports are up. In both, layout
 * must be updated before drawing, and drawing flushed before the surface is read. Probe boxes are
 * in canvas units with y growing upwards from the bottom-left.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "PixelProbe.h"
#include "core/GameSpeedButton.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "damage/AreaDamage.h"
#include "hurricane/HurricaneController.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/StormFixture.h"
#include "hurricane/TurningManager.h"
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
#include "progression/QuestLibrary.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "scenes/SceneLayout.h"
#include "services/ISoundSettings.h"
#include "testing/ScreenedApp.h"
#include "testing/TestSupport.h"
#include "ui/hud/GameSpeedButtonGraphic.h"
#include "ui/hud/GameUI.h"
#include "ui/hud/HurricaneHud.h"
#include "ui/hud/SpeedUI.h"
#include "ui/log/FadingLogger.h"
#include "ui/notification/NotificationDialogFactory.h"
#include "ui/scores/ScoreBubblePool.h"
#include "ui/settings/SettingsUI.h"
#include "view/GameRenderer.h"
#include "view/ProceduralArt.h"

namespace galewright::platform::sdl {
namespace {

using testing::Pixel;

// Constant volumes for the settings window. The setters drop what they are given, so nothing the
// window does to its sliders can change what it reads back, and the music fill can be checked
// against 0.7.
class FixedVolumes final : public galewright::services::ISoundSettings {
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
        // A fatal failure inside a helper only returns from that helper. The macro makes it end
        // SetUp as well, and gtest then skips the test body, which would otherwise draw without a
        // renderer.
        ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer));
        signals::DeclareAllSignals(screenBus);
        camera.SetOrthographicSize(10.0f);
    }

    // Lays out, runs one frame of routines and draws everything over the sea.
    void Draw(const char* pngName) {
        // The first Update lays the widgets out so that routines run against real rectangles. The
        // second takes in whatever those routines moved, so the frame shows the state after the
        // tick and not the one before it.
        clock.Advance();
        root.Update();
        routines.Tick(clock.DeltaTime());
        root.Update();
        // Fonts and textures live for this one call and are loaded afresh by the next. The
        // interface sprites have to be in the texture cache before the widgets are drawn from it.
        FontCache fonts(log, resources);
        TextureCache textures(renderer.get(), log, resources);
        view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
        UiRenderer ui(renderer.get(), fonts, textures);
        SDL_SetRenderDrawColor(renderer.get(), 0x12, 0x3A, 0x5C, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(root);
        // SDL may queue draw commands instead of running them at once. The probes read the surface
        // directly, so the queue has to be emptied before any pixel is counted.
        SDL_RenderFlush(renderer.get());
        testing::SaveForALook(renderer.get(), pngName);
    }

    // The colour at a point in reference units from the bottom-left.
    [[nodiscard]] Pixel At(int x, int y) const { return testing::PixelProbe(*surface).At(x, y); }
    // Pixels in a box that are near a colour.
    [[nodiscard]] int Count(int x0, int y0, int x1, int y1, Pixel colour) const {
        return testing::PixelProbe(*surface).Count(x0, y0, x1, y1, colour);
    }

    // Members are destroyed in reverse order, so the renderer goes before the surface it draws
    // into. The same order matters at construction: prefabs needs resources, and context needs
    // routines, root and camera, so those stay declared above them.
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
    // The skill is filled in before Build receives it, and the storm's own values are written
    // after Build.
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
    // The button is made inactive before its graphic is attached, so the toolbar is drawn with
    // fast-forward dimmed. That is why the icon check further down goes through the other three
    // buttons only.
    fastForward.SetActiveState(false);
    galewright::ui::hud::GameSpeedButtonGraphic dimmed(fastForward, toolbar.FastForwardButton);
    galewright::ui::hud::SpeedUI speed(
        prefabs.Instantiate(galewright::ui::hud::SpeedUI::kPrefab, root.Screen()), context,
        screenBus, *skills);
    // Fired once the toolbar and the speed selector exist, because a signal does not reach
    // listeners that are added to the bus later.
    screenBus.Fire(signals::GameReadySignal{});
    speed.FastButton.Click();
    speed.FastButton.Click();

    // The log's widgets must be in the tree before Initialize runs, since the logger is handed the
    // whole root and no widget of its own.
    prefabs.Instantiate("Prefabs/UI/EventLog", root.Screen());
    galewright::ui::log::FadingLogger eventLog(screenBus, {});
    eventLog.Initialize(root.Root(), routines);
    // Makes the log line for one area through the same formatter the logger offers. The result is
    // dereferenced without a check, so each record must have figures that yield a line; the three
    // calls cover all figures, no flood, and flood alone.
    const auto report = [](const char* name, std::int64_t structure, std::int64_t flood,
                           std::int64_t killed) {
        damage::AreaDamage record(1, {0.0f, 0.0f}, name);
        record.StructureDamage = structure;
        record.FloodDamage = flood;
        record.PopulationKilled = killed;
        return *galewright::ui::log::FadingLogger::AreaDamageLine(record);
    };
    eventLog.LogText(report("Florida", 120000, 45500, 312));
    eventLog.LogText(report("Cuba", 5000, 0, 12));
    eventLog.LogText(report("Bahamas", 0, 8250, 0));

    auto& container = root.Screen().Emplace<ui::Widget>("ScoreBubbleContainer");
    // Anchors at opposite corners with no extra size stretch the container over the whole screen,
    // so bubbles can be placed anywhere on it.
    container.Transform().anchorMin = {0.0f, 0.0f};
    container.Transform().anchorMax = {1.0f, 1.0f};
    container.Transform().sizeDelta = {0.0f, 0.0f};
    galewright::ui::scores::ScoreBubblePool bubbles(prefabs, container, context);
    bubbles.Spawn({6.0f, 3.0f}, {5000, 1200, 12});
    Draw("screens-hud.png");

    // The HUD rides beside the storm: its panel, the teal wind bar and the gusts.
    const ui::Rect panel = hud.StormPanel.CanvasRect();
    // The panel follows the storm, so its box is taken from the layout after drawing and not
    // written as fixed numbers. The casts cut fractions off: a panel from 100.6 to 300.4 is
    // counted from 100 to 300.
    const auto inPanel = [&](Pixel colour) {
        return Count(static_cast<int>(panel.x), static_cast<int>(panel.y),
                     static_cast<int>(panel.Max().x), static_cast<int>(panel.Max().y), colour);
    };
    EXPECT_GT(inPanel({0x2B, 0xC4, 0xB8}), 3000) << "wind bar";
    EXPECT_GT(inPanel({0xFF, 0xD5, 0x4A}), 200) << "gust bar";
    // The log's three lines: light text on dark plates in the top-left
    // corner, the figures in colour.
    EXPECT_GT(Count(16, 600, 576, 704, {0xF4, 0xF7, 0xFB}), 300) << "log text";
    EXPECT_GT(Count(16, 600, 576, 704, {0xF2, 0xB5, 0x44}), 200) << "damage figures";
    EXPECT_GT(Count(16, 600, 576, 704, {0x6F, 0xB8, 0xF2}), 200) << "flood figures";
    // The toolbar's buttons at the top-right, the speed selector at the bottom.
    EXPECT_GT(Count(900, 644, 1264, 704, {0x16, 0x70, 0x7A}), 8000) << "toolbar";
    // Its buttons wear their icons: light ink over part of the icon's square,
    // a shape rather than a plain block (fast-forward is dimmed here).
    for (const ui::Button* button :
         {&toolbar.SkillTreeButton, &toolbar.SettingsButton, &toolbar.PlayPauseButton}) {
        const ui::Rect icon = button->FindByName("Icon")->CanvasRect();
        const int ink = Count(static_cast<int>(icon.x), static_cast<int>(icon.y),
                              static_cast<int>(icon.Max().x), static_cast<int>(icon.Max().y),
                              {0xF4, 0xF7, 0xFB});
        // A missing icon gives a share near 0 and a solid square one near 1. For a 32 by 32 icon,
        // 1024 pixels in all, the ink must lie between about 154 and 870 pixels.
        const float share = static_cast<float>(ink) / (icon.width * icon.height);
        EXPECT_GT(share, 0.15f) << button->Name();
        EXPECT_LT(share, 0.85f) << button->Name();
    }
    EXPECT_GT(Count(500, 20, 780, 112, {0x0B, 0x1C, 0x2E}), 8000) << "speed selector";
}

// Works in two frames on one canvas. The settings window is checked before the dialog is opened,
// since the dialog would lie over the pixels being counted; the second Draw clears the canvas and
// paints both.
TEST_F(ScreensRenderTest, SettingsAndANotificationAreDrawnOverTheScreen) {
    FixedVolumes volumes;
    galewright::ui::settings::SettingsUI settings(
        prefabs.Instantiate(galewright::ui::settings::SettingsUI::kPrefab, root.Screen()),
        screenBus, volumes);
    Draw("screens-settings.png");
    // The teal title bar, and the music slider filled to 0.7 of its track.
    EXPECT_GT(Count(380, 616, 900, 672, {0x16, 0x70, 0x7A}), 20000) << "settings title bar";
    // This box is about 198 by 16, or 3168 pixels, so 2400 asks for roughly three quarters of it
    // to be filled. Taken together, the two boxes span 562 to 858, and 0.7 of that ends near 769:
    // past this box and short of the next, which starts at 790.
    EXPECT_GT(Count(562, 568, 760, 584, {0x2B, 0xC4, 0xB8}), 2400) << "music fill";
    EXPECT_LT(Count(790, 568, 858, 584, {0x2B, 0xC4, 0xB8}), 100) << "beyond the music fill";

    galewright::ui::notification::NotificationDialogFactory dialogs(prefabs, root.Dialogs(), log);
    ASSERT_NE(dialogs.Show("Save file damaged",
                           "Your progress could not be read. A fresh save has been started; "
                           "the damaged file was kept beside it."),
              nullptr);
    Draw("screens-dialog.png");
    EXPECT_GT(Count(340, 460, 940, 516, {0xB4, 0x55, 0x3A}), 20000) << "dialog title bar";
    EXPECT_GT(Count(560, 210, 720, 250, {0x1F, 0xA2, 0xA6}), 4000) << "OK button";
}

// A game of the third quest drawn as a player sees it: a category 2 storm
// crossing Hispaniola towards the north-west, seen close enough for the
// warned areas' cards, while the damage reports come in.
class HispaniolaRenderTest : public ::testing::Test, public galewright::testing::ScreenedApp {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer)); }

    // The shown widgets of a name that hold some text.
    [[nodiscard]] std::vector<const ui::Widget*> Shown(std::string_view name) const {
        std::vector<const ui::Widget*> found;
        // A widget matches by its name and by being active in the hierarchy. Callers that care
        // about wording look at the label themselves. The pointers belong to the tree, so they are
        // good only while those widgets exist.
        root.Root().Visit([&](ui::Widget& w) {
            if (w.Name() == name && w.ActiveInHierarchy()) found.push_back(&w);
        });
        return found;
    }
    // Rectangles that merely touch do not meet: one ending at x = 10 and another starting there
    // overlap with width 0, which gives false.
    [[nodiscard]] static bool Meet(const ui::Rect& a, const ui::Rect& b) {
        const ui::Rect overlap = a.Intersect(b);
        return overlap.width > 0.0f && overlap.height > 0.0f;
    }
    [[nodiscard]] int Count(const ui::Rect& r, Pixel colour) const {
        return testing::PixelProbe(*surface).Count(static_cast<int>(r.x), static_cast<int>(r.y),
                                                   static_cast<int>(r.Max().x),
                                                   static_cast<int>(r.Max().y), colour);
    }

    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

TEST_F(HispaniolaRenderTest, WarnedAreasBubblesAndTheStormsPanelKeepClearOfEachOther) {
    // The scenario and the quest are static, so they are set before the scene loads and starts
    // from them. If no quest had id 3, CurrentQuest would keep its earlier value.
    core::PlayerGameData::GameScenario = core::GameScenario::Realistic;
    for (const auto& quest : app.Quests().LoadScenario(core::GameScenario::Realistic)) {
        if (quest->id == 3) core::PlayerGameData::CurrentQuest = quest;
    }
    // Loading is only requested here; ApplyPendingLoad carries it out, so Current is not asked for
    // the scene until that has succeeded.
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto* game = dynamic_cast<scenes::GameScene*>(director.Current());
    ASSERT_NE(game, nullptr);
    TextureCache textures(renderer.get(), log, resources);
    view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
    FontCache fonts(log, resources);
    UiRenderer ui(renderer.get(), fonts, textures);
    scenes::GamePresentation presentation(*game, clock, &camera);
    view::GameRenderer gameRenderer(renderer.get(), resources, log, fonts, presentation,
                                    scenes::SceneLayout::Load(resources).waterZone);
    // The start size is written first so that it is already in place when Reset runs.
    presentation.CameraController().startOrthoSize = 4.0f;
    presentation.CameraController().Reset();

    // South of the Windward Passage, heading north-west over western Haiti.
    auto& storm = game->HurricaneManager();
    // Degrees become map units, 400 across for 360 of longitude and 200 up for 180 of latitude.
    // Longitude -72.5 gives about -80.6 and latitude 17.4 gives about 19.3.
    storm.position.Store({-72.5f * 400.0f / 360.0f, 17.4f * 200.0f / 180.0f});
    const float heading = 135.0f * std::numbers::pi_v<float> / 180.0f;
    // At 135 degrees the cosine is negative and the sine positive, so the velocity is about
    // (-0.18, 0.18), left and up. TurningDirection gets the same angle in degrees, so steering and
    // motion agree at the start.
    storm.velocity.Store({0.25f * std::cos(heading), 0.25f * std::sin(heading)});
    game->TurningManager().TurningDirection = 135.0f;
    const auto bubblesUp = [this] {
        const auto bubbles = Shown("Text");
        // A bubble counts once its label has words and is nearly opaque, so one still fading in
        // does not end the wait. The parent's name tells bubble texts from other widgets called
        // Text.
        return std::count_if(bubbles.begin(), bubbles.end(), [](const ui::Widget* w) {
            const auto* label = dynamic_cast<const ui::Label*>(w);
            return w->Parent()->Name() == "Body" && label && !label->Text().empty() &&
                   label->Alpha() > 0.9f;
        });
    };
    int frame = 0;
    // Runs at least 240 frames, then stops as soon as two bubbles are up, and gives up at 600.
    // Strength is written again before each frame, so every frame starts from 4.4 whatever the
    // last one left.
    for (; frame < 600 && (frame < 240 || bubblesUp() < 2); ++frame) {
        storm.strength = 4.4f;
        Frame();
        presentation.Frame({}, keys);
    }
    ASSERT_GE(bubblesUp(), 2) << "no damage reports in " << frame << " frames";
    // Lays out once more after the last frame, so that the picture and the rectangles compared
    // below come from the same state.
    root.Update();
    SDL_SetRenderDrawColor(renderer.get(), 8, 22, 44, 255);
    SDL_RenderClear(renderer.get());
    // The map goes down first and the interface over it; the other way round the map would cover
    // the panels.
    gameRenderer.Draw({1280, 720}, static_cast<float>(clock.DeltaTime()));
    ui.Draw(root);
    SDL_RenderFlush(renderer.get());
    testing::SaveForALook(renderer.get(), "screens-game.png");

    // Takes a world point through the camera and into canvas units, the same units as CanvasRect,
    // so the two can be compared.
    const auto canvasOf = [this](platform::Vector2 world) {
        return root.ScreenToCanvas(camera.WorldToScreen({world.x, world.y}));
    };
    // The storm's panel: behind the storm, off its forecast line, the quest
    // panel and the toolbar.
    const ui::Rect panel = Shown("StormPanel").at(0)->CanvasRect();
    const ui::Rect stormArea = Shown("HurricaneHud").at(0)->CanvasRect();
    const auto& controller = game->HurricaneController();
    // With no points set, the loop below would pass without checking anything.
    ASSERT_GT(controller.PathLinePointsSet(), 0u);
    ui::Vec2 from = canvasOf(storm.position.Load());
    for (std::size_t i = 0; i < controller.PathLinePointsSet(); ++i) {
        const ui::Vec2 to = canvasOf(controller.PathLinePoints()[i]);
        // Samples each stretch about every twentieth of its length, because a line can cross the
        // panel while both its ends lie outside. The first stretch runs from the storm itself to
        // the first point.
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            EXPECT_FALSE(panel.Contains(from + (to - from) * t)) << "forecast point " << i;
        }
        from = to;
    }
    for (const char* other : {"QuestPanel", "GameUI"}) {
        EXPECT_FALSE(Meet(panel, Shown(other).at(0)->CanvasRect())) << other;
    }

    // Bubbles: worded, each in a place of its own, off the storm and its panel.
    std::vector<ui::Rect> bubbles;
    for (const ui::Widget* text : Shown("Text")) {
        const auto* label = dynamic_cast<const ui::Label*>(text);
        // Bubbles still fading are included here, unlike in the wait above, so they must keep
        // clear too. The name is tested first, so the label is used only for texts inside a Body.
        if (text->Parent()->Name() != "Body" || label->Text().empty()) continue;
        EXPECT_NE(label->Text().find(" Damage"), std::string::npos) << label->Text();
        const ui::Rect body = text->Parent()->CanvasRect();
        EXPECT_FALSE(Meet(body, panel)) << label->Text();
        EXPECT_FALSE(Meet(body, stormArea)) << label->Text();
        // Each bubble is compared with those before it and then added, so every pair is tested
        // once: three bubbles make 0 + 1 + 2 = 3 comparisons.
        for (const ui::Rect& other : bubbles) EXPECT_FALSE(Meet(body, other)) << label->Text();
        bubbles.push_back(body);
    }

    // The warned areas' cards show their names, drawn; none lies on another.
    std::vector<ui::Rect> cards;
    int readable = 0;
    for (const ui::Widget* card : Shown("Card")) {
        const ui::Rect r = card->CanvasRect();
        for (const ui::Rect& other : cards) EXPECT_FALSE(Meet(r, other)) << card->Parent()->Name();
        cards.push_back(r);
        // The panel or a bubble may hide a card's name, so a covered card is left out of the
        // readable count. It still takes part in the overlap check, and with three cards one may
        // be covered.
        const bool covered =
            Meet(r, panel) || std::any_of(bubbles.begin(), bubbles.end(),
                                          [&r](const ui::Rect& b) { return Meet(r, b); });
        if (!covered && Count(r, {0xF4, 0xF7, 0xFB}) > 15) ++readable;
    }
    EXPECT_GE(cards.size(), 3u);
    EXPECT_GE(readable, 2);

    // The newest log line: light text on its dark plate, the figures in colour.
    const ui::Rect line = Shown("Line0").at(0)->CanvasRect();
    EXPECT_GT(Count(line, {0xF4, 0xF7, 0xFB}), 60);
    EXPECT_GT(Count(line, {0xF2, 0xB5, 0x44}), 40);
}

}  // namespace
}  // namespace galewright::platform::sdl
