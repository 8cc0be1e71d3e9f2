// The game's icons drawn from the icon font by the software renderer, at the
// sizes the screens show them, and the warned-city marker on the map.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PixelProbe.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Routines.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"
#include "ui/UiContext.h"
#include "ui/cityinfo/WarnedIcons.h"
#include "ui/icons/GameIcons.h"
#include "view/IconArt.h"
#include "view/ProceduralArt.h"

namespace galewright::platform::sdl {
namespace {

using galewright::ui::icons::GameIcon;
using galewright::ui::icons::GameIcons;

class IconRenderTest : public ::testing::Test {
  protected:
    IconRenderTest() { log.SetEchoToStderr(false); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer)); }

    // The sizes, in window pixels, at which the screens show an icon: the
    // skill tree's buttons and description, the toolbar's buttons (small
    // and large) and the marker as the zoom shrinks it.
    [[nodiscard]] static std::vector<int> SizesShown(const GameIcon& icon) {
        if (std::string_view(icon.sprite).starts_with("SkillIcons/")) return {52, 88};
        if (icon.sprite == "Sprites/Icons/Warning") return {10, 22, 27};
        return {26, 44, 48};
    }

    Log log;
    Resources resources{galewright::testing::AssetsFolder()};
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

TEST_F(IconRenderTest, EveryIconIsDrawnAsAShapeAtEachSizeTheScreensShowIt) {
    TextureCache textures(renderer.get(), log, resources);
    EXPECT_EQ(view::IconArt::AddIcons(renderer.get(), textures, resources), "");
    for (const GameIcon& icon : GameIcons::All()) {
        SDL_Texture* texture = textures.Get(icon.sprite);
        ASSERT_NE(texture, nullptr) << icon.sprite;
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        EXPECT_EQ(width, view::IconArt::TextureSize(icon)) << icon.sprite;
        EXPECT_EQ(height, width) << icon.sprite;
        for (const int size : SizesShown(icon)) {
            SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
            SDL_RenderClear(renderer.get());
            const SDL_Rect at{10, 10, size, size};
            SDL_RenderCopy(renderer.get(), texture, nullptr, &at);
            SDL_RenderFlush(renderer.get());
            // Bright ink over part of the square: a shape, neither nothing
            // nor a filled block. (The probe counts rows from the bottom.)
            const int top = surface->h - 10 - size;
            const int ink = testing::PixelProbe(*surface).Count(10, top, 10 + size, top + size,
                                                                {255, 255, 255}, 100);
            const double share = static_cast<double>(ink) / (size * size);
            EXPECT_GT(share, 0.06) << icon.sprite << " at " << size;
            EXPECT_LT(share, 0.85) << icon.sprite << " at " << size;
        }
    }
}

TEST_F(IconRenderTest, WithoutTheIconFontNothingIsDrawnAndTheReasonIsGiven) {
    galewright::testing::TempDir empty;
    const Resources bare(empty.Path());
    TextureCache textures(renderer.get(), log, bare);
    EXPECT_EQ(view::IconArt::AddIcons(renderer.get(), textures, bare), "no icon font");
}

TEST_F(IconRenderTest, AWarnedCityIsMarkedWithAnAmberWarningSignOnTheMap) {
    ui::UiRoot root;
    ui::PrefabLoader prefabs{resources};
    ui::OrthographicCamera camera;
    camera.SetOrthographicSize(4.0f);
    RoutineRunner routines;
    ManualClock clock;
    const galewright::ui::UiContext context{routines, clock, root, camera};
    galewright::ui::cityinfo::WarnedCityIcon icon(
        prefabs.Instantiate(galewright::ui::cityinfo::WarnedCityIcon::kPrefab, root.Screen()),
        context);
    icon.SetWorldPosition({0.0f, 0.0f});
    icon.Refresh();
    root.Update();

    TextureCache textures(renderer.get(), log, resources);
    view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
    FontCache fonts(log, resources);
    UiRenderer ui(renderer.get(), fonts, textures);
    // A sea blue, as under a coastal city.
    SDL_SetRenderDrawColor(renderer.get(), 0x1E, 0x4E, 0x7A, 255);
    SDL_RenderClear(renderer.get());
    ui.Draw(root);
    SDL_RenderFlush(renderer.get());
    testing::SaveForALook(renderer.get(), "warned-city-marker.png");

    // At the window's centre: the amber sign with its dark rim and mark.
    const testing::PixelProbe probe(*surface);
    const int amber = probe.Count(620, 340, 660, 380, {0xF2, 0xB5, 0x44}, 30);
    const int dark = probe.Count(620, 340, 660, 380, {0x0B, 0x1C, 0x2E}, 30);
    EXPECT_GT(amber, 60) << "the sign";
    EXPECT_GT(dark, 15) << "its rim and exclamation mark";
    EXPECT_EQ(probe.Count(0, 0, 600, 720, {0xF2, 0xB5, 0x44}, 30), 0) << "only at the city";
    // A triangle, not the plain square an image without its picture is.
    const ui::Rect sign = icon.Icon().FindByName("Icon")->CanvasRect();
    const int corner = static_cast<int>(sign.width / 4.0f);
    const int left = static_cast<int>(sign.x);
    const int top = static_cast<int>(sign.Max().y);
    EXPECT_GT(corner, 2);
    EXPECT_EQ(probe.Count(left, top - corner, left + corner, top, {0xF2, 0xB5, 0x44}, 30), 0)
        << "the sign's top corner";
}

}  // namespace
}  // namespace galewright::platform::sdl
