// The skill tree screen drawn by the software renderer at 1280×720, with a
// few skills bought; the frame is saved as a PNG in the test data folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PixelProbe.h"
#include "core/signals/SignalCatalogue.h"
#include "core/signals/SkillSignals.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRoot.h"
#include "progression/PlayerDataManager.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillCatalogue.h"
#include "services/FeatureLogger.h"
#include "testing/TestSupport.h"
#include "ui/skilltree/SkillTreeUI.h"

namespace galewright::platform::sdl {
namespace {

using testing::Pixel;

// A bus with the game's signals declared before anyone subscribes.
struct DeclaredBus : SignalBus {
    DeclaredBus() { signals::DeclareAllSignals(*this); }
};

class SkillTreeRenderTest : public ::testing::Test {
  protected:
    SkillTreeRenderTest() { log.SetEchoToStderr(false); }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer)); }

    void Draw(const char* pngName) {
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

    // Pixels in a box (reference units from the bottom-left) near a colour.
    [[nodiscard]] int Count(int x0, int y0, int x1, int y1, Pixel colour) const {
        return testing::PixelProbe(*surface).Count(x0, y0, x1, y1, colour, 30);
    }

    platform::Log log;
    services::FeatureLogger logger{log, "Test", services::FeatureLoggingLevel::Info};
    Resources resources{galewright::testing::AssetsFolder()};
    DeclaredBus bus;
    progression::QuestLibrary quests{resources};
    galewright::testing::TempDir dir;
    progression::PlayerDataManager progress{
        logger, bus, quests, {dir.Path() / "progress.sav", "Test1234567890Abcdef", 1000}};
    progression::SkillCatalogue catalogue = progression::SkillCatalogue::Load(resources);
    ui::UiRoot root;
    ui::PrefabLoader prefabs{resources};
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

TEST_F(SkillTreeRenderTest, TheStrengthTabIsDrawnWithOwnedSkillsAndGreenLines) {
    auto screen = galewright::ui::skilltree::SkillTreeUI::Create(prefabs, root.Dialogs(), catalogue,
                                                                 progress, bus);
    progress.IncreaseSkillPoints(9);
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    for (const char* name : {"StormSurge", "RisingTide"}) {
        screen->FindButton(name)->Click();
        screen->Description().PurchaseButton.Click();
    }
    screen->FindButton("WallOfWater")->Click();
    Draw("skilltree-strength.png");

    EXPECT_GT(Count(20, 700, 1260, 720, {0x05, 0x0E, 0x18}), 4000) << "the screen's backdrop";
    EXPECT_GT(Count(20, 692, 1260, 700, {0x1F, 0xA2, 0xA6}), 8000) << "teal top bar";
    EXPECT_GT(Count(40, 40, 840, 560, {0, 255, 0}), 200) << "green lines from owned skills";
    EXPECT_GT(Count(40, 40, 840, 560, {0xFF, 0xD5, 0x4A}), 300) << "the selection box";
    EXPECT_GT(Count(880, 40, 1240, 200, {0x1F, 0xA2, 0xA6}), 8000) << "the purchase button";

    screen->Tab(galewright::ui::skilltree::SkillPanel::SkillPanelType::Capacity).Tab.SetIsOn(true);
    Draw("skilltree-capacity.png");
    EXPECT_EQ(Count(40, 40, 840, 560, {0, 255, 0}), 0) << "nothing owned in this tab";
    screen->Tab(galewright::ui::skilltree::SkillPanel::SkillPanelType::Ability).Tab.SetIsOn(true);
    Draw("skilltree-ability.png");
}

}  // namespace
}  // namespace galewright::platform::sdl
