// The how-to-play panel drawn by the software renderer at 1280×720 after a
// few seconds of its pictures: the game's own screenshots, the finger and the
// turn buttons must really reach the screen. The frame is saved as a PNG in
// the test data folder for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PixelProbe.h"
#include "core/signals/SettingsSignals.h"
#include "core/signals/SignalCatalogue.h"
#include "menu/tutorial/TutorialUI.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"
#include "view/ProceduralArt.h"

namespace galewright::platform::sdl {
namespace {

using menu::tutorial::TutorialUI;

struct Pixel {
    int r, g, b;
};

class TutorialRenderTest : public ::testing::Test {
  protected:
    TutorialRenderTest() {
        log.SetEchoToStderr(false);
        signals::DeclareAllSignals(bus);
    }

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer)); }

    // Draws the tree over a plain menu background and saves the frame.
    void Draw(const char* pngName) {
        root.Update();
        FontCache fonts(log, resources);
        TextureCache textures(renderer.get(), log, resources);
        textures.Put("Sprites/Generated/Disc", view::ProceduralArt::Disc(renderer.get(), 128));
        UiRenderer ui(renderer.get(), fonts, textures);
        SDL_SetRenderDrawColor(renderer.get(), 0x08, 0x1A, 0x2E, 255);
        SDL_RenderClear(renderer.get());
        ui.Draw(root);
        SDL_RenderFlush(renderer.get());
        if (const char* folder = std::getenv("GALEWRIGHT_DATA_DIR")) {
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(SaveScreenshot(renderer.get(), std::filesystem::path(folder) / pngName));
        }
    }

    // The colour at a canvas point (reference units from the bottom-left).
    [[nodiscard]] Pixel At(ui::Vec2 canvas) const {
        const int x = static_cast<int>(canvas.x);
        const int y = 719 - static_cast<int>(canvas.y);
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    // Pixels near a colour in a box around a canvas point (reference units).
    [[nodiscard]] int Count(ui::Vec2 centre, ui::Vec2 from, ui::Vec2 to, Pixel colour) const {
        int n = 0;
        for (int y = static_cast<int>(centre.y + from.y); y < static_cast<int>(centre.y + to.y);
             ++y) {
            for (int x = static_cast<int>(centre.x + from.x); x < static_cast<int>(centre.x + to.x);
                 ++x) {
                const Pixel p = At({static_cast<float>(x), static_cast<float>(y)});
                if (std::abs(p.r - colour.r) < 30 && std::abs(p.g - colour.g) < 30 &&
                    std::abs(p.b - colour.b) < 30) {
                    ++n;
                }
            }
        }
        return n;
    }

    platform::Log log;
    Resources resources{galewright::testing::AssetsFolder()};
    SignalBus bus;
    ui::UiRoot root;
    ui::PrefabLoader prefabs{resources};
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

// The colours the checks look for: the game's own toolbar and purchase
// buttons inside the pictures, the white glove of the finger, the turn ring.
constexpr Pixel kToolbarTeal{0x16, 0x70, 0x7A};
constexpr Pixel kPurchaseTeal{0x1F, 0xA2, 0xA6};
constexpr Pixel kGlove{0xF4, 0xF7, 0xFB};
constexpr Pixel kRing{0x5C, 0xC8, 0xFF};

// Where a widget's pivot is on the canvas.
ui::Vec2 CanvasPoint(const ui::Widget& widget) {
    return widget.Frame().origin;
}

TEST_F(TutorialRenderTest, ThePanelDrawsTheGamesPicturesTheFingerAndTheTurnButtons) {
    auto panel = TutorialUI::Create(prefabs, root.Dialogs(), bus);
    auto& upgrade = panel->Upgrade();
    auto& movement = panel->Movement();
    bus.Fire(signals::ToggleTutorialSignal{});
    panel->Frame(1.0f / 30.0f);
    Draw("tutorial-start.png");

    // The game screen's picture, its skill-tree button where the first target is.
    const ui::Vec2 skills = CanvasPoint(upgrade.UpgradeButtonPoint);
    EXPECT_GT(Count(skills, {-8, -8}, {8, 8}, kToolbarTeal), 120) << "skill-tree button";
    // The finger holds the left turn button, whose ring is full.
    const ui::Vec2 held = CanvasPoint(movement.Finger);
    EXPECT_GT(Count(held, {10, -60}, {40, -20}, kGlove), 300) << "finger on the turn button";
    EXPECT_GT(Count(CanvasPoint(movement.LeftTurn), {-42, -42}, {42, 42}, kRing), 1200)
        << "turn ring";
    EXPECT_GT(Count(CanvasPoint(upgrade.Finger), {10, -60}, {40, -20}, kGlove), 300)
        << "finger over the game screen";

    // On to the skill tree: the finger has picked the skill and heads for the
    // purchase button.
    for (int frame = 0; frame < 3000 && upgrade.currentPointIndex != 2; ++frame) {
        panel->Frame(1.0f / 30.0f);
    }
    ASSERT_EQ(upgrade.currentPointIndex, 2);
    Draw("tutorial-skill-tree.png");
    EXPECT_GT(
        Count(CanvasPoint(upgrade.PurchaseUpgradeButtonPoint), {-10, -4}, {10, 4}, kPurchaseTeal),
        60)
        << "the skill tree's purchase button under the last target";
    EXPECT_LT(Count(skills, {-8, -8}, {8, 8}, kToolbarTeal), 40) << "the game screen is gone";
    EXPECT_GT(Count(CanvasPoint(upgrade.SelectUpgradePoint), {10, -60}, {40, -20}, kGlove), 300)
        << "finger on the skill";
}

}  // namespace
}  // namespace galewright::platform::sdl
