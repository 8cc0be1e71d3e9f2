// The game drawn straight onto the software renderer's pixels (MemorySprite,
// PixelBlend) against the same drawing done by SDL's software renderer
// itself: a sprite laid by the game's own loops lands where SDL puts it, in
// nearly the same colours, and a whole frame of a game in play looks the
// same either way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/Cloud.h"
#include "hurricane/CloudSpawn.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/MemorySprite.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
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

SdlPtr<SDL_Surface> Picture(int w, int h) {
    return SdlPtr<SDL_Surface>(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// How far two pictures of one size are apart: the mean difference per
// colour channel, and the pixels with a channel apart by more than a step.
struct Difference {
    double mean = 0.0;
    int differing = 0;
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b, int step) {
    long long total = 0;
    Difference d;
    for (int y = 0; y < a.h; ++y) {
        const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w; ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                const int diff = std::abs(pa[x * 4 + c] - pb[x * 4 + c]);
                total += diff;
                most = std::max(most, diff);
            }
            d.differing += most > step ? 1 : 0;
        }
    }
    d.mean = static_cast<double>(total) / (a.w * a.h * 3.0);
    return d;
}

// A backdrop with detail in every channel, so that a misplaced or misblended
// sprite shows.
void FillBackdrop(SDL_Surface& s) {
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            row[x] = 0xFF000000u | static_cast<Uint32>((x * 3) % 256) << 16 |
                     static_cast<Uint32>((y * 5) % 256) << 8 | static_cast<Uint32>((x + y) % 256);
        }
    }
}

// The storm's frame scaled by the game's loop and by SDL's linear scaling,
// over the window and far past it, and a cloud as SDL's textured quad draws
// it, faded.
TEST(MemorySpriteTest, ScaledSpritesLandWhereTheSoftwareRendererPutsThem) {
    constexpr int kW = 320;
    constexpr int kH = 180;
    const auto storm = ProceduralArt::StormFramePictures(1);
    const platform::sdl::MemorySprite stormSprite(*storm.front());
    const auto cloud = ProceduralArt::CloudPicture(0);
    const SDL_Color tint{232, 242, 255, 255};
    const platform::sdl::MemorySprite cloudSprite(*cloud, tint);
    struct Case {
        const char* what;
        SDL_FRect dst;
        bool smooth;
        Uint8 alpha;
    };
    const Case cases[] = {
        {"the storm inside", {40.0f, 10.0f, 150.0f, 150.0f}, true, 255},
        {"the storm past the window", {-300.0f, -420.0f, 900.0f, 900.0f}, true, 255},
        {"a cloud", {100.0f, 30.0f, 96.0f, 96.0f}, false, 180},
        {"a cloud at the edge", {-40.0f, 120.0f, 130.0f, 130.0f}, false, 90},
    };
    for (const auto& c : cases) {
        auto bySdl = Picture(kW, kH);
        auto byLoop = Picture(kW, kH);
        FillBackdrop(*bySdl);
        FillBackdrop(*byLoop);
        SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(bySdl.get()));
        ASSERT_TRUE(renderer) << SDL_GetError();
        SdlPtr<SDL_Texture> texture(SDL_CreateTextureFromSurface(
            renderer.get(), c.smooth ? storm.front().get() : cloud.get()));
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        if (c.smooth) {
            // Only the part in view, as the storm is drawn (SpriteBlit).
            SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
            const float texel = c.dst.w / ProceduralArt::kStormSize;
            const int x0 = std::max(0, static_cast<int>(-c.dst.x / texel));
            const int y0 = std::max(0, static_cast<int>(-c.dst.y / texel));
            const int x1 =
                std::min(ProceduralArt::kStormSize, static_cast<int>((kW - c.dst.x) / texel) + 1);
            const int y1 =
                std::min(ProceduralArt::kStormSize, static_cast<int>((kH - c.dst.y) / texel) + 1);
            const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
            const SDL_FRect part{
                c.dst.x + static_cast<float>(x0) * texel, c.dst.y + static_cast<float>(y0) * texel,
                static_cast<float>(src.w) * texel, static_cast<float>(src.h) * texel};
            SDL_RenderCopyF(renderer.get(), texture.get(), &src, &part);
            stormSprite.DrawSmooth(*byLoop, part, {255, 255, 255, 255}, &src);
        } else {
            const SDL_Color colour{tint.r, tint.g, tint.b, c.alpha};
            const SDL_FRect& r = c.dst;
            const SDL_Vertex corners[] = {{{r.x, r.y}, colour, {0.0f, 0.0f}},
                                          {{r.x + r.w, r.y}, colour, {1.0f, 0.0f}},
                                          {{r.x + r.w, r.y + r.h}, colour, {1.0f, 1.0f}},
                                          {{r.x, r.y + r.h}, colour, {0.0f, 1.0f}}};
            const int indices[] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer.get(), texture.get(), corners, 4, indices, 6);
            cloudSprite.DrawSmooth(*byLoop, c.dst, {255, 255, 255, c.alpha});
        }
        SDL_RenderFlush(renderer.get());
        // Rounding apart by a level here and there, no more.
        const Difference d = Compare(*bySdl, *byLoop, 12);
        EXPECT_LT(d.mean, 1.5) << c.what;
        EXPECT_LE(d.differing, 20) << c.what;
    }
}

// The smooth copy, one pixel at a time in the plainest arithmetic: the
// premultiplied texels mixed across and down by 256ths, tinted, over the
// pixel below. The loops that go four and two pixels at a time must give
// exactly this.
void SmoothByHand(const SDL_Surface& picture, SDL_Surface& target, SDL_Rect at, SDL_Color tint) {
    const auto texel = [&picture](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(picture.pixels) + y * picture.pitch);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRGBA(row[x], picture.format, &r, &g, &b, &a);
        const auto times = [](int c, int f) {
            return (c * f + 127) / 255;
        };
        return std::array<int, 4>{times(b, a), times(g, a), times(r, a), a};
    };
    const auto sample = [](int pixel, int pixels, int texels, int* first, int* second) {
        const double along = (pixel + 0.5) * texels / static_cast<double>(pixels) - 0.5;
        const double below = std::floor(along);
        *first = std::clamp(static_cast<int>(below), 0, texels - 1);
        *second = std::clamp(static_cast<int>(below) + 1, 0, texels - 1);
        return static_cast<int>(std::lround((along - below) * 256.0));
    };
    const int by[4] = {tint.b * tint.a, tint.g * tint.a, tint.r * tint.a, 255 * tint.a};
    for (int y = std::max(at.y, 0); y < std::min(at.y + at.h, target.h); ++y) {
        int r0 = 0;
        int r1 = 0;
        const int fy = sample(y - at.y, at.h, picture.h, &r0, &r1);
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + y * target.pitch);
        for (int x = std::max(at.x, 0); x < std::min(at.x + at.w, target.w); ++x) {
            int c0 = 0;
            int c1 = 0;
            const int fx = sample(x - at.x, at.w, picture.w, &c0, &c1);
            const auto t00 = texel(c0, r0);
            const auto t01 = texel(c1, r0);
            const auto t10 = texel(c0, r1);
            const auto t11 = texel(c1, r1);
            int p[4];
            for (int c = 0; c < 4; ++c) {
                const int upper = (t00[c] * (256 - fx) + t01[c] * fx) >> 8;
                const int lower = (t10[c] * (256 - fx) + t11[c] * fx) >> 8;
                p[c] = (upper * (256 - fy) + lower * fy) >> 8;
                if (by[c] != 255 * 255) {
                    const int factor = (by[c] + 127) / 255;
                    p[c] = (p[c] * factor + 128 + ((p[c] * factor + 128) >> 8)) >> 8;
                }
            }
            Uint32 result = 0;
            for (int c = 0; c < 4; ++c) {
                const int below = static_cast<int>((out[x] >> (8 * c)) & 0xFFu);
                const int t = below * (255 - p[3]) + 128;
                result |= static_cast<Uint32>(p[c] + ((t + (t >> 8)) >> 8)) << (8 * c);
            }
            out[x] = result;
        }
    }
}

TEST(MemorySpriteTest, TheSmoothCopyIsItsArithmeticPixelByPixel) {
    constexpr int kW = 160;
    constexpr int kH = 90;
    const auto storm = ProceduralArt::StormFramePictures(1);
    const auto cloud = ProceduralArt::CloudPicture(1);
    const platform::sdl::MemorySprite stormSprite(*storm.front());
    const platform::sdl::MemorySprite cloudSprite(*cloud);
    struct Case {
        bool storm;
        SDL_Rect at;
        SDL_Color tint;
    };
    // Widths leaving every remainder of four, up and down, tinted and not.
    const Case cases[] = {
        {true, {-300, -200, 700, 500}, {255, 255, 255, 255}},
        {true, {13, 7, 101, 77}, {255, 255, 255, 255}},
        {true, {2, -5, 150, 94}, {255, 255, 255, 170}},
        {false, {21, 9, 63, 63}, {232, 242, 255, 180}},
        {false, {-7, 30, 98, 71}, {232, 242, 255, 255}},
        {false, {100, 1, 41, 30}, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        auto byLoop = Picture(kW, kH);
        auto byHand = Picture(kW, kH);
        FillBackdrop(*byLoop);
        FillBackdrop(*byHand);
        const SDL_FRect dst{static_cast<float>(c.at.x), static_cast<float>(c.at.y),
                            static_cast<float>(c.at.w), static_cast<float>(c.at.h)};
        (c.storm ? stormSprite : cloudSprite).DrawSmooth(*byLoop, dst, c.tint);
        SmoothByHand(c.storm ? *storm.front() : *cloud, *byHand, c.at, c.tint);
        const Difference d = Compare(*byHand, *byLoop, 0);
        EXPECT_EQ(d.differing, 0) << c.at.x << "," << c.at.y << " " << c.at.w << "x" << c.at.h;
    }
}

// The kept copy at a size draws every pixel as the smooth copy does: the
// disc scaled down and up, plain, tinted and faded, one size in two tints, at
// odd and even columns, cut by the window's edges and by a clip, and again
// once it is kept, with more sizes in between than are kept at once.
TEST(MemorySpriteTest, AKeptScaledCopyDrawsEveryPixelAsTheSmoothCopyDoes) {
    constexpr int kW = 200;
    constexpr int kH = 120;
    const auto disc = ProceduralArt::DiscPicture(128);
    const platform::sdl::MemorySprite sprite(*disc);
    const platform::sdl::MemorySprite fresh(*disc);
    struct Case {
        SDL_FRect dst;
        SDL_Color tint;
        bool clipped;
    };
    const Case cases[] = {
        {{10.0f, 12.0f, 24.0f, 24.0f}, {255, 255, 255, 255}, false},
        {{41.7f, 30.2f, 17.9f, 17.3f}, {242, 181, 68, 85}, false},
        {{-9.5f, -6.0f, 21.0f, 21.0f}, {11, 28, 46, 255}, false},
        {{185.0f, 100.0f, 33.0f, 27.0f}, {255, 255, 255, 200}, false},
        {{60.0f, 20.0f, 90.0f, 90.0f}, {64, 192, 255, 204}, true},
        {{3.0f, 50.0f, 127.0f, 60.0f}, {255, 255, 255, 255}, true},
        {{20.0f, 5.0f, 150.0f, 110.0f}, {255, 64, 0, 255}, false},
        {{70.0f, 61.0f, 24.0f, 31.0f}, {242, 181, 68, 85}, false},
        {{120.0f, 70.0f, 24.0f, 24.0f}, {11, 28, 46, 255}, false},
    };
    const SDL_Rect clip{50, 25, 63, 41};
    int drawn = 0;
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            auto byKept = Picture(kW, kH);
            auto bySmooth = Picture(kW, kH);
            FillBackdrop(*byKept);
            FillBackdrop(*bySmooth);
            const SDL_Rect* cut = c.clipped ? &clip : nullptr;
            sprite.DrawKept(*byKept, c.dst, c.tint, cut);
            fresh.DrawSmooth(*bySmooth, c.dst, c.tint, nullptr, cut);
            for (int y = 0; y < kH; ++y) {
                const auto* a = static_cast<const Uint8*>(byKept->pixels) + y * byKept->pitch;
                const auto* b = static_cast<const Uint8*>(bySmooth->pixels) + y * bySmooth->pitch;
                ASSERT_EQ(std::memcmp(a, b, static_cast<std::size_t>(kW) * 4), 0)
                    << "row " << y << " of " << c.dst.x << "," << c.dst.y << " " << c.dst.w << "x"
                    << c.dst.h << " in round " << round;
            }
            auto backdrop = Picture(kW, kH);
            FillBackdrop(*backdrop);
            drawn += Compare(*backdrop, *byKept, 0).differing;
        }
        // More sizes than are kept, so that the next round makes some anew.
        for (int side = 30; side < 30 + static_cast<int>(platform::sdl::MemorySprite::kKeptSizes);
             ++side) {
            auto scratch = Picture(kW, kH);
            sprite.DrawKept(*scratch, {0.0f, 0.0f, static_cast<float>(side), 20.0f});
        }
    }
    EXPECT_GT(drawn, 3 * 2000) << "the sprite drew little";
}

// The map's country labels laid onto the pixels are SDL's tinted copies to
// the pixel: at the three label sizes, and with labels cut by the window's
// edges as the view moves across the Caribbean and Europe.
TEST(MapLabelsTest, LabelsOnThePixelsAreTheRenderersOwn) {
    constexpr int kW = 640;
    constexpr int kH = 360;
    platform::Log log;
    log.SetEchoToStderr(false);
    const platform::Resources resources(testing::AssetsFolder());
    platform::WorldMapKit map;
    map.LoadDefaultWorld(resources);
    platform::sdl::FontCache fonts(log, resources);
    struct Window {
        SdlPtr<SDL_Surface> surface = Picture(kW, kH);
        SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    };
    Window bySdl;
    Window onPixels;
    MapLayer sdlLayer(bySdl.renderer.get(), resources, log, fonts, map, {});
    MapLayer pixelLayer(onPixels.renderer.get(), resources, log, fonts, map, {});
    platform::ui::OrthographicCamera camera;
    camera.SetViewport({kW, kH});
    const auto world = [](float longitude, float latitude) {
        return platform::ui::Vec2{longitude * 400.0f / 360.0f, latitude * 200.0f / 180.0f};
    };
    // The largest country, for a view that has its label cut by the
    // window's top and left edges.
    const auto& largest = *std::max_element(
        map.Countries().begin(), map.Countries().end(), [](const auto& a, const auto& b) {
            return a.bounds.width * a.bounds.height < b.bounds.width * b.bounds.height;
        });
    const platform::ui::Vec2 largestCentre{largest.center.x * platform::WorldMapKit::kWorldWidth,
                                           largest.center.y * platform::WorldMapKit::kWorldHeight};
    int labels = 0;
    for (const float size : {15.0f, 6.0f, 3.0f}) {
        camera.SetOrthographicSize(size);
        const float ppu = camera.PixelsPerUnit();
        const platform::ui::Vec2 cut{largestCentre.x + (kW / 2.0f - 2.0f) / ppu,
                                     largestCentre.y - (kH / 2.0f - 3.0f) / ppu};
        for (const auto& at : {world(-80.0f, 25.0f), world(-97.3f, 31.7f), world(10.0f, 48.0f),
                               world(-63.1f, 12.9f), cut}) {
            camera.SetPosition(at);
            for (Window* w : {&bySdl, &onPixels}) {
                SDL_SetRenderDrawColor(w->renderer.get(), 8, 22, 44, 255);
                SDL_RenderClear(w->renderer.get());
            }
            sdlLayer.Draw(camera, 1.0f);
            pixelLayer.Draw(camera, 1.0f, onPixels.surface.get());
            SDL_RenderFlush(bySdl.renderer.get());
            SDL_RenderFlush(onPixels.renderer.get());
            ASSERT_EQ(sdlLayer.LabelsShown(), pixelLayer.LabelsShown());
            labels += pixelLayer.LabelsShown();
            for (int y = 0; y < kH; ++y) {
                const auto* a =
                    static_cast<const Uint8*>(bySdl.surface->pixels) + y * bySdl.surface->pitch;
                const auto* b = static_cast<const Uint8*>(onPixels.surface->pixels) +
                                y * onPixels.surface->pitch;
                ASSERT_EQ(std::memcmp(a, b, static_cast<std::size_t>(kW) * 4), 0)
                    << "row " << y << " at view size " << size << ", " << at.x << "," << at.y;
            }
        }
    }
    EXPECT_GT(labels, 20) << "few labels in view";
}

// The map draws every pixel of the view, so that a frame needs no clear under
// it: over what the last frame left, it is the map drawn over a cleared
// window, also where the layer leaves part of the view (a zoom back to the
// layer's own while it is drawn anew at another, the camera gone on meanwhile)
// and where the view has zoomed out past it.
TEST(MapCoverTest, TheMapCoversEveryPixelOfTheView) {
    constexpr int kW = 480;
    constexpr int kH = 270;
    platform::Log log;
    log.SetEchoToStderr(false);
    const platform::Resources resources(testing::AssetsFolder());
    platform::WorldMapKit map;
    map.LoadDefaultWorld(resources);
    platform::sdl::FontCache fonts(log, resources);
    struct Window {
        SdlPtr<SDL_Surface> surface = Picture(kW, kH);
        SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    };
    Window cleared;
    Window stale;
    MapLayer clearedLayer(cleared.renderer.get(), resources, log, fonts, map, {});
    MapLayer staleLayer(stale.renderer.get(), resources, log, fonts, map, {});
    platform::ui::OrthographicCamera camera;
    camera.SetViewport({kW, kH});
    struct Step {
        float size;
        platform::ui::Vec2 at;
    };
    // A second apart, so that every zoom settles and is drawn anew at once.
    const Step steps[] = {
        {6.0f, {-85.0f, 28.0f}},  {6.0f, {-84.0f, 28.5f}}, {12.0f, {-84.0f, 28.5f}},
        {6.0f, {-70.0f, 20.0f}},  {6.0f, {-70.0f, 20.0f}}, {6.0f, {-70.0f, 20.0f}},
        {14.0f, {-70.0f, 20.0f}}, {6.0f, {-70.0f, 20.0f}},
    };
    const SDL_Color ground{8, 22, 44, 255};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        camera.SetOrthographicSize(steps[i].size);
        camera.SetPosition(steps[i].at);
        SDL_SetRenderDrawColor(cleared.renderer.get(), ground.r, ground.g, ground.b, 255);
        SDL_RenderClear(cleared.renderer.get());
        // What a frame before might have left.
        SDL_FillRect(stale.surface.get(), nullptr, 0xFFFF00FFu);
        clearedLayer.Draw(camera, 1.0f, cleared.surface.get());
        staleLayer.Draw(camera, 1.0f, stale.surface.get());
        SDL_RenderFlush(cleared.renderer.get());
        SDL_RenderFlush(stale.renderer.get());
        for (int y = 0; y < kH; ++y) {
            const auto* a =
                static_cast<const Uint8*>(cleared.surface->pixels) + y * cleared.surface->pitch;
            const auto* b =
                static_cast<const Uint8*>(stale.surface->pixels) + y * stale.surface->pitch;
            ASSERT_EQ(std::memcmp(a, b, static_cast<std::size_t>(kW) * 4), 0)
                << "row " << y << " of step " << i;
        }
    }
}

// A game in play drawn both ways, at a wide view with clouds about and close
// in with the storm over the whole window, the HUD's screens on top (their
// rectangles and text onto the pixels too).
TEST(GameLayerTest, DrawingOntoThePixelsShowsWhatTheRendererDrawsItself) {
    constexpr int kW = 1280;
    constexpr int kH = 720;
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    const platform::Resources resources(testing::AssetsFolder());
    platform::ui::UiRoot ui;
    platform::ui::PrefabLoader prefabs(resources);
    platform::ui::OrthographicCamera camera;
    platform::input::KeyState keys;
    scenes::ScreenHost host{ui, prefabs, camera, &keys};
    testing::HeadlessGame run({.screens = &host});
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    auto& game = run.StartGame();
    platform::sdl::FontCache fonts(run.log, resources);
    scenes::GamePresentation presentation(game, run.clock, &camera);
    const auto warmWater = scenes::SceneLayout::Load(resources).waterZone;

    // One window, drawn by one of the two ways.
    struct Window {
        Window(const platform::Resources& resources, platform::Log& log,
               platform::sdl::FontCache& fonts, scenes::GamePresentation& presentation,
               const std::vector<platform::Vector2>& warmWater, bool onPixels)
            : surface(Picture(kW, kH)),
              renderer(SDL_CreateSoftwareRenderer(surface.get())),
              textures(renderer.get(), log, resources),
              ui(renderer.get(), fonts, textures),
              game(renderer.get(), resources, log, fonts, presentation, warmWater),
              pixels(onPixels ? surface.get() : nullptr) {
            ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
        }
        SdlPtr<SDL_Surface> surface;
        SdlPtr<SDL_Renderer> renderer;
        platform::sdl::TextureCache textures;
        platform::sdl::UiRenderer ui;
        GameRenderer game;
        SDL_Surface* pixels;
    };
    Window direct(resources, run.log, fonts, presentation, warmWater, false);
    Window memory(resources, run.log, fonts, presentation, warmWater, true);

    // A grown storm a while into the game, so that clouds are about.
    const auto grow = [&game] {
        auto& storm = game.HurricaneManager();
        storm.strength = std::max(static_cast<float>(storm.strength), 6.5f);
    };
    for (int tick = 0; tick < 600; ++tick) {
        grow();
        run.Frame();
        presentation.Frame({}, keys);
    }
    for (const float size : {15.0f, 1.0f}) {
        auto& controller = presentation.CameraController();
        controller.startOrthoSize = size;
        controller.Reset();
        // Long enough for the map to be drawn anew at the zoom.
        for (int frame = 0; frame < 12; ++frame) {
            grow();
            run.clock.Advance(1.0 / 60.0);
            run.director.Frame();
            presentation.Frame({}, keys);
            ui.SetScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
            ui.Update();
            for (Window* w : {&direct, &memory}) {
                SDL_SetRenderDrawColor(w->renderer.get(), 8, 22, 44, 255);
                SDL_RenderClear(w->renderer.get());
                w->game.Draw({kW, kH}, 1.0f / 60.0f, w->pixels);
                w->ui.Draw(ui, w->pixels);
                SDL_RenderFlush(w->renderer.get());
            }
        }
        if (size > 10.0f) {
            // Clouds in view, or the comparison says nothing about them.
            int clouds = 0;
            const auto view = camera.VisibleWorld();
            for (const auto& spawn : game.CloudSpawns()) {
                for (const hurricane::Cloud* cloud : spawn->Clouds()) {
                    clouds += cloud->Active() && cloud->Temperature > 0.0f &&
                                      view.Contains({cloud->Position().x, cloud->Position().y})
                                  ? 1
                                  : 0;
                }
            }
            EXPECT_GT(clouds, 0) << "no cloud in view";
        }
        const Difference d = Compare(*direct.surface, *memory.surface, 12);
        EXPECT_LT(d.mean, 0.25) << "view size " << size;
        EXPECT_LE(d.differing, 50) << "view size " << size;
    }
}

}  // namespace
}  // namespace galewright::view
