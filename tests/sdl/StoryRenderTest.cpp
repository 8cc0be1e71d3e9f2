// The game's story as a player sees it at 1280×720 on the software renderer:
// the report and a quest's result panel with their graphs and track map over
// a real game's series. The frames are saved as PNGs in the test data folder
// for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "PixelProbe.h"
#include "platform/Resources.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/GameScene.h"
#include "testing/StoriedGame.h"
#include "testing/TestSupport.h"
#include "ui/gamequest/QuestResultPanels.h"
#include "ui/summary/StoryStyle.h"
#include "ui/summary/SummaryUI.h"
#include "view/ProceduralArt.h"

namespace galewright::platform::sdl {
namespace {

using testing::Pixel;

// Plays a storied game, fills a panel from the scene's storm series and checks the drawn result by
// counting pixels. Each test instantiates its panel under the dialog layer of the shared widget
// tree, hands it the story, and calls Draw, which renders that tree into the fixture's surface.
// CountIn then reads the same surface inside one widget's rectangle, so it means something only
// after Draw has run.
class StoryRenderTest : public ::testing::Test, public galewright::testing::StoriedGame {
  protected:
    // A fatal failure in here makes GoogleTest skip the test body, so no test draws with a missing
    // renderer.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer)); }

    void Draw(const char* pngName) {
        ui.Update();
        // Both caches live for this one call; textures belong to the renderer, so they have to go
        // before it does.
        FontCache fonts(log, resources);
        TextureCache textures(renderer.get(), log, resources);
        view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
        UiRenderer drawing(renderer.get(), fonts, textures);
        SDL_SetRenderDrawColor(renderer.get(), 0x12, 0x3A, 0x5C, 255);
        SDL_RenderClear(renderer.get());
        drawing.Draw(ui);
        // SDL may queue drawing commands; without the flush CountIn could read the surface before
        // the panel is on it.
        SDL_RenderFlush(renderer.get());
        testing::SaveForALook(renderer.get(), pngName);
    }
    // Pixels near a colour inside a widget's rectangle.
    [[nodiscard]] int CountIn(const platform::ui::Widget& w, Pixel colour) const {
        const auto r = w.CanvasRect();
        // The far edges are truncated after adding: x 10.6 and width 5.7 give columns 10 to 16,
        // not 10 to 15.
        return testing::PixelProbe(*surface).Count(static_cast<int>(r.x), static_cast<int>(r.y),
                                                   static_cast<int>(r.x + r.width),
                                                   static_cast<int>(r.y + r.height), colour, 24);
    }
    static Pixel Of(platform::ui::Color c) { return {c.r, c.g, c.b}; }

    // Declared before the renderer because members are destroyed in reverse order, and a software
    // renderer must not outlive the surface it draws into.
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    platform::ui::UiRoot ui;
    // Must stay above the prefab loader, which is constructed from it.
    Resources resources{galewright::testing::AssetsFolder()};
    platform::ui::PrefabLoader prefabs{resources};
};

TEST_F(StoryRenderTest, TheReportDrawsTheTrackOnTheMapAndTheGraphsLines) {
    scenes::GameScene& scene = Play(4510);
    galewright::ui::summary::SummaryUI panel(
        prefabs.Instantiate(galewright::ui::summary::SummaryUI::kPrefab, ui.Dialogs()));
    panel.Init(app.Signals(), scene.MapManager(), scene.GameManager(),
               core::GameScenario::RealisticFreeplay, true, galewright::ui::NumberFormat());
    panel.SetStory(&scene.StormSeries(), scene.WorldMap().EarthTexturePath());
    panel.Generate();
    Draw("story-report.png");
    using galewright::ui::summary::StoryStyle;
    const auto& story = panel.Story();
    // The track in the colours of the categories it reached, over the map.
    int track = 0;
    // Summing over the bands keeps the check independent of which categories this game's storm
    // reached.
    for (std::size_t band = 0; band < 6; ++band) {
        track += CountIn(*story.Frame("TrackMap"), Of(StoryStyle::Band(band)));
    }
    EXPECT_GT(track, 200);
    // Each line is looked for only inside its own graph's frame, and the limits are floors, so the
    // curves' exact shapes may change.
    EXPECT_GT(CountIn(*story.Frame("DeathsGraph"), Of(StoryStyle::kDeaths)), 60);
    EXPECT_GT(CountIn(*story.Frame("FloodGraph"), Of(StoryStyle::kFlood)), 60);
    EXPECT_GT(CountIn(*story.Frame("StructureGraph"), Of(StoryStyle::kStructure)), 60);
    EXPECT_GT(CountIn(*story.Frame("StrengthGraph"), Of(StoryStyle::kText)), 60);
}

TEST_F(StoryRenderTest, TheFailedQuestPanelDrawsItsStory) {
    scenes::GameScene& scene = Play(1500);
    galewright::ui::gamequest::QuestFailed panel(
        prefabs.Instantiate(galewright::ui::gamequest::QuestFailed::kPrefab, ui.Dialogs()));
    panel.QuestTest.SetText("Quest Hispaniola Failed.  The storm ran out of warm water.");
    panel.ShowAdvice("Feed on the warm water south of the islands before you turn north.");
    // Takes the series, map and number format in one call, where the report needs Init, SetStory
    // and Generate in turn.
    panel.ShowStory(&scene.StormSeries(), scene.MapManager(), scene.WorldMap().EarthTexturePath(),
                    galewright::ui::NumberFormat());
    Draw("story-quest-failed.png");
    using galewright::ui::summary::StoryStyle;
    int track = 0;
    for (std::size_t band = 0; band < 6; ++band) {
        track += CountIn(*panel.Story().Frame("TrackMap"), Of(StoryStyle::Band(band)));
    }
    EXPECT_GT(track, 100);
}

}  // namespace
}  // namespace galewright::platform::sdl
