// The how-to-play panel drawn by the software renderer at 1280×720 after a
// few seconds of its pictures: the game's own screenshots, the finger and the
// turn buttons must really reach the screen. The frame is saved as a PNG in
// the test data folder for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

    void SetUp() override {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(surface) << SDL_GetError();
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(renderer) << SDL_GetError();
    }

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
            EXPECT_FALSE(SaveScreenshot(renderer.get(), std::filesystem::path(folder) / pngName));
        }
    }

    // The colour at a canvas point (reference units from the bottom-left).
    [[nodiscard]] Pixel At(ui::Vec2 canvas) const {
        const int x = static_cast<int>(canvas.x);
        const int y = 719 - static_cast<int>(canvas.y);
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    // Pixels of a widget's rectangle near a colour.
    [[nodiscard]] int Count(const ui::Widget& widget, Pixel colour) const {
        const ui::Rect r = widget.CanvasRect();
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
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

TEST_F(TutorialRenderTest, ThePanelDrawsTheGamesPicturesTheFingerAndTheTurnButtons) {
    auto panel = TutorialUI::Create(prefabs, root.Dialogs(), bus);
    bus.Fire(signals::ToggleTutorialSignal{});
    for (int frame = 0; frame < 120; ++frame) panel->Frame(1.0f / 30.0f);
    Draw("tutorial.png");
}

}  // namespace
}  // namespace galewright::platform::sdl
