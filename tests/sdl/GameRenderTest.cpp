// The first frames of a game drawn by the software renderer into a picture in
// memory: the storm, the land and the sea are where the camera puts them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "PixelProbe.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Resources.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "platform/worldmap/WorldMapKit.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "scenes/SceneLayout.h"
#include "scenes/ScreenHost.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"
#include "view/GameRenderer.h"
#include "view/MapLayer.h"
#include "view/ProceduralArt.h"

namespace galewright::view {
namespace {

using platform::sdl::SdlPtr;

// A world position from longitude and latitude in degrees.
platform::Vector2 World(float longitude, float latitude) {
    return {longitude * 400.0f / 360.0f, latitude * 200.0f / 180.0f};
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};

class GameRenderTest : public ::testing::Test, public testing::HeadlessGame {
  protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    GameRenderTest() { core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay; }

    void SetUp() override {
        surface.reset(
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(surface) << SDL_GetError();
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(renderer) << SDL_GetError();
    }

    // The mean colour of a square of pixels around a window pixel.
    [[nodiscard]] Rgb Mean(int cx, int cy, int half) const {
        Rgb sum;
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y) {
            const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = cx - half; x <= cx + half; ++x) {
                sum.r += row[x * 4];
                sum.g += row[x * 4 + 1];
                sum.b += row[x * 4 + 2];
                ++n;
            }
        }
        return {sum.r / n, sum.g / n, sum.b / n};
    }

    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

TEST_F(GameRenderTest, FirstFramesShowTheStormOverTheSeaBetweenTheLands) {
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto* game = dynamic_cast<scenes::GameScene*>(director.Current());
    ASSERT_NE(game, nullptr);

    scenes::GamePresentation presentation(*game, clock);
    platform::sdl::FontCache fonts(log, app.Resources());
    GameRenderer gameRenderer(renderer.get(), app.Resources(), log, fonts, presentation,
                              scenes::SceneLayout::Load(app.Resources()).waterZone);
    // The storm in the middle of the Gulf of Mexico, the camera on it.
    const platform::Vector2 storm = World(-88.0f, 25.5f);
    presentation.cameraFollows = false;
    presentation.Camera().SetPosition({storm.x, storm.y});
    presentation.Camera().SetOrthographicSize(9.0f);
    platform::input::KeyState keys;
    for (int frame = 0; frame < 3; ++frame) {
        clock.Advance();
        director.Frame();
        game->HurricaneManager().position.Store(storm);
        presentation.Frame({}, keys);
        SDL_SetRenderDrawColor(renderer.get(), 255, 0, 255, 255);
        SDL_RenderClear(renderer.get());
        gameRenderer.Draw({kWidth, kHeight}, static_cast<float>(clock.DeltaTime()));
        SDL_RenderFlush(renderer.get());
    }

    const auto& camera = presentation.Camera();
    const auto pixelOf = [&camera](platform::Vector2 world) {
        const auto p = camera.WorldToScreen({world.x, world.y});
        return std::pair(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The storm: bright, nearly white cloud around the centre of the window.
    const Rgb stormColour = Mean(kWidth / 2, kHeight / 2, 6);
    EXPECT_GT(stormColour.r, 150.0);
    EXPECT_GT(stormColour.g, 150.0);
    EXPECT_GT(stormColour.b, 150.0);

    // The open Gulf west of the storm: deep blue.
    const auto [seaX, seaY] = pixelOf(World(-92.5f, 25.0f));
    const Rgb sea = Mean(seaX, seaY, 4);
    EXPECT_GT(sea.b, sea.r + 40.0) << "sea at " << seaX << "," << seaY;
    EXPECT_GT(sea.b, sea.g);

    // Texas and Yucatán: warm land colours, never the sea's blue.
    for (const auto& land : {World(-99.0f, 31.0f), World(-89.0f, 20.0f)}) {
        const auto [x, y] = pixelOf(land);
        ASSERT_GE(x, 4);
        ASSERT_LT(y, kHeight - 4);
        const Rgb colour = Mean(x, y, 4);
        EXPECT_GT(colour.r, colour.b + 20.0) << "land at " << x << "," << y;
    }
    // Nothing is left of the clear colour: the map covers the window.
    const Rgb corner = Mean(8, 8, 4);
    EXPECT_FALSE(corner.r > 200 && corner.b > 200 && corner.g < 60);
}

}  // namespace
}  // namespace galewright::view

namespace galewright::view {
namespace {

// The cached map layer drawn by the software renderer at half the reference
// window, compared with a layer drawn from scratch for the same view.
class MapLayerTest : public ::testing::Test {
  protected:
    static constexpr int kW = 640;
    static constexpr int kH = 360;

    struct Target {
        SdlPtr<SDL_Surface> surface{
            SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32)};
        SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    };

    MapLayerTest() {
        log.SetEchoToStderr(false);
        map.LoadDefaultWorld(resources);
        camera.SetViewport({kW, kH});
    }

    // One frame of the layer over a magenta clear colour, which no map has.
    static void Render(MapLayer& layer, const platform::ui::OrthographicCamera& view,
                       SDL_Renderer* renderer, float dt) {
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        SDL_RenderClear(renderer);
        layer.Draw(view, dt);
        SDL_RenderFlush(renderer);
    }

    // How far the picture is from one drawn from scratch for the same view:
    // the mean difference per channel and the channels that differ clearly.
    std::pair<double, int> DifferenceFromAFreshDraw(const SDL_Surface& picture) {
        Target fresh;
        MapLayer drawnAnew(fresh.renderer.get(), resources, log, fonts, map, {});
        Render(drawnAnew, camera, fresh.renderer.get(), 1.0f);
        long long total = 0;
        int differing = 0;
        for (int y = 0; y < kH; ++y) {
            const auto* a = static_cast<const Uint8*>(picture.pixels) + y * picture.pitch;
            const auto* b =
                static_cast<const Uint8*>(fresh.surface->pixels) + y * fresh.surface->pitch;
            for (int x = 0; x < kW * 4; ++x) {
                const int d = std::abs(static_cast<int>(a[x]) - static_cast<int>(b[x]));
                total += d;
                if (d > 40) ++differing;
            }
        }
        return {static_cast<double>(total) / (kW * kH * 4.0), differing};
    }

    // Pixels of the clear colour: holes in the map.
    static int Holes(const SDL_Surface& picture) {
        int holes = 0;
        for (int y = 0; y < kH; ++y) {
            const auto* row = static_cast<const Uint8*>(picture.pixels) + y * picture.pitch;
            for (int x = 0; x < kW; ++x) {
                holes += row[x * 4] == 255 && row[x * 4 + 1] == 0 && row[x * 4 + 2] == 255;
            }
        }
        return holes;
    }

    platform::Log log;
    const platform::Resources resources{testing::AssetsFolder()};
    platform::WorldMapKit map;
    platform::sdl::FontCache fonts{log, resources};
    platform::ui::OrthographicCamera camera;
};

// A pan that scrolls the cached map layer and paints only the strips that
// come into view gives the same picture as drawing the layer from scratch.
TEST_F(MapLayerTest, PanningPaintsTheSamePictureAsAFreshDraw) {
    for (const float size : {2.5f, 9.0f}) {
        Target panned;
        camera.SetOrthographicSize(size);
        const auto start = World(-80.0f, 25.0f);
        camera.SetPosition({start.x, start.y});
        MapLayer scrolling(panned.renderer.get(), resources, log, fonts, map, {});
        Render(scrolling, camera, panned.renderer.get(), 1.0f);
        // Far enough to leave the margin, near enough to scroll.
        const float step =
            (static_cast<float>(MapLayer::kCacheMargin) + 100.0f) / camera.PixelsPerUnit();
        camera.SetPosition({start.x + step, start.y - step * 0.5f});
        Render(scrolling, camera, panned.renderer.get(), 1.0f);
        ASSERT_EQ(scrolling.CacheRenders(), 2);

        // Channels that differ clearly: at most a few where a border's end
        // meets a strip's edge.
        const auto [mean, differing] = DifferenceFromAFreshDraw(*panned.surface);
        EXPECT_LT(mean, 0.5) << "size " << size;
        EXPECT_LE(differing, 8) << "size " << size;
    }
}

// A steady pan moves the layer on before the view reaches its edge, painting
// the strips that come in over several frames; once the view has moved on
// over them it shows the picture a fresh draw gives.
TEST_F(MapLayerTest, ASteadyPanMovesTheLayerOnAheadOverFramesIntoTheFreshPicture) {
    Target panned;
    camera.SetOrthographicSize(2.5f);
    const auto start = World(-80.0f, 25.0f);
    camera.SetPosition({start.x, start.y});
    MapLayer layer(panned.renderer.get(), resources, log, fonts, map, {});
    Render(layer, camera, panned.renderer.get(), 1.0f);
    // Six pixels a frame east and six south: the lead is passed after about
    // twenty frames, and the margin would be after forty.
    const float step = 6.0f / camera.PixelsPerUnit();
    const auto panUntil = [&](int renders) {
        int frames = 0;
        while (layer.CacheRenders() < renders && frames < 60) {
            camera.SetPosition(camera.Position() + platform::ui::Vec2{step, -step});
            Render(layer, camera, panned.renderer.get(), 1.0f / 60.0f);
            ++frames;
        }
        return frames;
    };
    const int frames = panUntil(2);
    ASSERT_EQ(layer.CacheRenders(), 2);
    const int lead = (MapLayer::kCacheMargin - MapLayer::kPanLead) / 6;
    EXPECT_GE(frames, lead + MapLayer::kRedrawFrames - 1) << "moved on in one go";
    EXPECT_LT(frames, MapLayer::kCacheMargin / 6) << "the view reached the layer's edge first";
    // The strips painted ahead lay in the margin; two more moves bring them into view.
    panUntil(4);
    ASSERT_EQ(layer.CacheRenders(), 4);
    const auto [mean, differing] = DifferenceFromAFreshDraw(*panned.surface);
    EXPECT_LT(mean, 0.5);
    EXPECT_LE(differing, 8);
}

// After a zoom the old layer is shown scaled while the new one is painted
// over several frames; the map never shows a hole meanwhile, and the layer
// it ends on is the one a fresh draw gives.
TEST_F(MapLayerTest, AZoomIsRedrawnOverFramesWithoutHolesIntoTheFreshPicture) {
    struct Case {
        const char* what;
        float from;
        float to;
        const char* look;  // a frame while the new layer is painted
    };
    const Case cases[] = {
        {"a notch in", 9.0f, 7.5f, "map-zoom-notch-in.png"},
        {"far in, past the stretch", 9.0f, 4.0f, "map-zoom-far-in.png"},
        {"far out, past the layer's margin", 2.5f, 6.0f, "map-zoom-far-out.png"},
    };
    for (const auto& c : cases) {
        Target zoomed;
        camera.SetOrthographicSize(c.from);
        const auto start = World(-80.0f, 25.0f);
        camera.SetPosition({start.x, start.y});
        MapLayer layer(zoomed.renderer.get(), resources, log, fonts, map, {});
        Render(layer, camera, zoomed.renderer.get(), 1.0f);
        camera.SetOrthographicSize(c.to);
        int frames = 0;
        int holes = 0;
        while (layer.CacheRenders() == 1 && frames < 120) {
            Render(layer, camera, zoomed.renderer.get(), 1.0f / 60.0f);
            holes += Holes(*zoomed.surface);
            if (frames == 1) platform::sdl::testing::SaveForALook(zoomed.renderer.get(), c.look);
            ++frames;
        }
        EXPECT_EQ(layer.CacheRenders(), 2) << c.what;
        EXPECT_GE(frames, MapLayer::kRedrawFrames) << c.what << ": drawn in one go";
        EXPECT_LE(frames, 30) << c.what << ": the new zoom comes within half a second";
        EXPECT_EQ(holes, 0) << c.what;
        const auto [mean, differing] = DifferenceFromAFreshDraw(*zoomed.surface);
        EXPECT_LT(mean, 0.5) << c.what;
        EXPECT_LE(differing, 8) << c.what;
    }
}

}  // namespace
}  // namespace galewright::view

namespace galewright::view {
namespace {

// A game in progress as the player sees it: the map, the storm and the
// screens on top (toolbar, quest panel, totals, event log, warned cities).
// The frame is also saved as a PNG in the test data folder for a look.
TEST(GameScreensRenderTest, AGameInProgressShowsItsHudPanelsIconsAndLog) {
    constexpr int kWidth = 1280;
    constexpr int kHeight = 720;
    const platform::Resources resources(testing::AssetsFolder());
    platform::ui::UiRoot ui;
    platform::ui::PrefabLoader prefabs(resources);
    platform::ui::OrthographicCamera camera;
    scenes::ScreenHost host{ui, prefabs, camera, nullptr};
    testing::HeadlessGame run({.screens = &host});
    run.director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(run.director.ApplyPendingLoad());
    auto* game = dynamic_cast<scenes::GameScene*>(run.director.Current());
    ASSERT_NE(game, nullptr);

    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface) << SDL_GetError();
    SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    platform::sdl::FontCache fonts(run.log, resources);
    platform::sdl::TextureCache textures(renderer.get(), run.log, resources);
    ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
    platform::sdl::UiRenderer uiRenderer(renderer.get(), fonts, textures);
    scenes::GamePresentation presentation(*game, run.clock, &camera);
    GameRenderer gameRenderer(renderer.get(), resources, run.log, fonts, presentation,
                              scenes::SceneLayout::Load(resources).waterZone);

    // Off the Florida coast and heading for it, so its cities are warned.
    game->HurricaneManager().position.Store(World(-76.0f, 26.0f));
    game->HurricaneManager().velocity.Store({-0.4f, 0.0f});
    platform::input::KeyState keys;
    for (int frame = 0; frame < 90; ++frame) {
        run.Frame();
        presentation.Frame({}, keys);
    }
    // A damage report of Florida, as the area worker would send it.
    damage::AreaDamage report(1, World(-81.5f, 28.0f), "Florida");
    report.StructureDamage.Store(1234);
    report.PopulationKilled.Store(12);
    run.app.Signals().Fire(signals::AreaDamageSignal{&report});
    for (int frame = 0; frame < 3; ++frame) {
        run.Frame();
        presentation.Frame({}, keys);
    }
    ui.SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    ui.Update();
    SDL_SetRenderDrawColor(renderer.get(), 255, 0, 255, 255);
    SDL_RenderClear(renderer.get());
    gameRenderer.Draw({kWidth, kHeight}, static_cast<float>(run.clock.DeltaTime()));
    uiRenderer.Draw(ui);
    SDL_RenderFlush(renderer.get());
    const auto file = std::filesystem::path(std::getenv("GALEWRIGHT_DATA_DIR") != nullptr
                                                ? std::getenv("GALEWRIGHT_DATA_DIR")
                                                : run.dataDir.Path().c_str()) /
                      "game-in-progress.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(platform::sdl::SaveScreenshot(renderer.get(), file.string()));

    const auto pixel = [&surface](int x, int y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return Rgb{static_cast<double>(row[x * 4]), static_cast<double>(row[x * 4 + 1]),
                   static_cast<double>(row[x * 4 + 2])};
    };
    // The toolbar's teal Skills button at the top right.
    const Rgb skills = pixel(900, 30);
    EXPECT_GT(skills.g, skills.r + 40.0);
    EXPECT_GT(skills.b, skills.r + 40.0);
    // The quest panel below it: the panels' dark navy, darker than the sea.
    const Rgb quest = pixel(1250, 130);
    EXPECT_LT(quest.r, 40.0);
    EXPECT_LT(quest.g, 60.0);
    // Florida's cities are warned: their icons are out of the pool and shown.
    auto* cityIcons = ui.Root().FindByName("CityIconContainer");
    ASSERT_NE(cityIcons, nullptr);
    int shownIcons = 0;
    for (const auto& icon : cityIcons->Children()) shownIcons += icon->ActiveSelf() ? 1 : 0;
    EXPECT_GT(shownIcons, 0);
    // Amber (the icons, the forecast line) is on the map.
    int amber = 0;
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            const Rgb c = pixel(x, y);
            if (c.r > 200 && c.g > 150 && c.g < 210 && c.b < 110) ++amber;
        }
    }
    EXPECT_GT(amber, 10);
    // The event log's first line, with the report's figures.
    bool logged = false;
    for (platform::ui::Widget* line : ui.Root().FindAllByTag("FadingLog")) {
        for (const auto* label : line->FindAllOfType<platform::ui::Label>()) {
            logged = logged || label->Text().find("Florida") != std::string::npos;
        }
        if (const auto* label = dynamic_cast<platform::ui::Label*>(line)) {
            logged = logged || label->Text().find("Florida") != std::string::npos;
        }
    }
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace galewright::view
