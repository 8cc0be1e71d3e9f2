// The skill tree screen drawn by the software renderer at 1280×720, with a
// few skills bought, and at 1024×768; the frames are saved as PNGs in the
// test data folder.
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
#include "view/ProceduralArt.h"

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
        view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
        UiRenderer ui(renderer.get(), fonts, textures);
        SDL_SetRenderDrawColor(renderer.get(), 0x12, 0x3A, 0x5C, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(root);
        SDL_RenderFlush(renderer.get());
        testing::SaveForALook(renderer.get(), pngName);
    }

    // Pixels in a box (pixels from the bottom-left) near a colour.
    [[nodiscard]] int Count(int x0, int y0, int x1, int y1, Pixel colour,
                            int tolerance = 30) const {
        return testing::PixelProbe(*surface).Count(x0, y0, x1, y1, colour, tolerance);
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

// A 4:3 window is taller than the layout: the tree and the description
// reach up to the tabs instead of leaving a band of empty panel above them.
// A locked skill is selected, so the frame also shows the refusal.
TEST_F(SkillTreeRenderTest, AtFourByThreeTheTreeAndDescriptionReachUpToTheTabs) {
    ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer, 1024, 768));
    root.SetScreenSize({1024.0f, 768.0f});
    auto screen = galewright::ui::skilltree::SkillTreeUI::Create(prefabs, root.Dialogs(), catalogue,
                                                                 progress, bus);
    progress.IncreaseSkillPoints(2);
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    screen->FindButton("RoofRipper")->Click();
    Draw("skilltree-4x3.png");

    // Just under the tabs (the top is 768 pixels up): the description
    // area's own colour and the selected skill's white icon (a roof, not a
    // filled box), and the tree's area beside them, where the bare panel
    // showed before.
    EXPECT_GT(Count(720, 672, 990, 680, {0x12, 0x30, 0x4D}, 4), 1800) << "description area";
    const int icon = Count(725, 600, 790, 660, {0xFF, 0xFF, 0xFF}, 4);
    EXPECT_GT(icon, 400) << "the skill's icon";
    EXPECT_LT(icon, 2000) << "the skill's icon is a shape";
    EXPECT_GT(Count(40, 640, 670, 660, {0x0A, 0x1A, 0x2B}, 4), 10000) << "the tree's area";
    EXPECT_GT(Count(720, 60, 990, 200, {0xFF, 0x9F, 0x5A}, 60), 150) << "the refusal";
}

}  // namespace
}  // namespace galewright::platform::sdl
