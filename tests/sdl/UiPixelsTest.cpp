// The widget tree drawn by SDL's software renderer alone and with its
// rectangles, upright text and small pictures laid straight onto the
// renderer's pixels (UiRenderer::Draw with the surface): the two frames are
// the same, a scroll view's clip included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/PixelBlend.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"
#include "view/ProceduralArt.h"

namespace galewright::platform::sdl {
namespace {

// Half-clear panels over one another, text in three colours, a faded group
// and a scroll view whose plate and label reach past its edges.
constexpr const char* kScreen = R"({
  "type": "Rect", "name": "Screen", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "children": [
    {"type": "Image", "name": "Panel", "color": "#20406099",
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "size": [500, -40]},
     "children": [
       {"type": "Label", "name": "Title", "fontSize": 40, "font": "Inter-Bold",
        "text": "Storm <color=#FFCC00>193 MPH</color> <color=#40E0D080>Category 5</color>",
        "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                 "position": [20, -20], "size": [460, 200]}}]},
    {"type": "Image", "name": "Over", "color": "#FF800060",
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [300.5, 100.25],
              "size": [400.7, 300.4]}},
    {"type": "Rect", "name": "Faded", "groupAlpha": 0.4,
     "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "size": [300, 100]},
     "children": [
       {"type": "Image", "name": "Plate", "color": "white",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
       {"type": "Label", "name": "Text", "text": "Faded away", "fontSize": 30, "color": "black",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}]},
    {"type": "ScrollView", "name": "Scroll",
     "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "position": [-40, 40],
              "size": [300, 120]},
     "children": [
       {"type": "Image", "name": "Wide", "color": "#00FF0080",
        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [-50, -30],
                 "size": [500, 100]}},
       {"type": "Label", "name": "Long", "fontSize": 36, "color": "#FFFFFFCC",
        "text": "A line far too long for the view it scrolls in",
        "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "position": [-20, 10],
                 "size": [900, 60]}}]}
  ]
})";

// Tinted round faces (the generated disc) scaled up and down, one reaching
// past the window's corner and one cut by a scroll view.
constexpr const char* kFaces = R"({
  "type": "Rect", "name": "Faces", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "children": [
    {"type": "Image", "name": "Big", "sprite": "Sprites/Generated/Disc", "color": "#40C0FFCC",
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [100.3, 60.6],
              "size": [301, 301]}},
    {"type": "Image", "name": "Small", "sprite": "Sprites/Generated/Disc", "color": "#FF4000",
     "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [500, 300],
              "size": [45, 45]}},
    {"type": "Image", "name": "Corner", "sprite": "Sprites/Generated/Disc", "color": "white",
     "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "position": [-20, -30], "size": [200, 200]}},
    {"type": "ScrollView", "name": "Scroll",
     "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "position": [-40, 40],
              "size": [150, 120]},
     "children": [
       {"type": "Image", "name": "Cut", "sprite": "Sprites/Generated/Disc", "color": "#80FF8080",
        "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "position": [-50, -30],
                 "size": [220, 220]}}]}
  ]
})";

// The mean difference per colour channel of two frames, and the pixels with
// a channel apart by more than a step.
struct Difference {
    double mean = 0.0;
    int differing = 0;
};

// A frame of a tree drawn both ways, over a backdrop with detail so that a
// misblended pixel shows; and how much of it the tree drew at all.
struct BothWays {
    Difference apart;
    int drawn = 0;
};

BothWays DrawBothWays(const char* prefab, int step) {
    constexpr int kW = 960;
    constexpr int kH = 540;
    Log log;
    log.SetEchoToStderr(false);
    const Resources resources{galewright::testing::AssetsFolder()};
    FontCache fonts(log, resources);
    ui::UiRoot root;
    root.SetScreenSize({kW, kH});
    ui::PrefabLoader::InstantiateText("Screen", prefab, root.Screen());
    root.Update();
    // A backdrop with detail, so that a misblended pixel shows.
    const auto frame = [&](bool onPixels) {
        SdlPtr<SDL_Surface> surface(
            SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
            for (int x = 0; x < kW; ++x) {
                row[x] = 0xFF000000u | static_cast<Uint32>((x * 3) % 256) << 16 |
                         static_cast<Uint32>((y * 5) % 256) << 8 |
                         static_cast<Uint32>((x + y) % 256);
            }
        }
        SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
        TextureCache textures(renderer.get(), log, resources);
        view::ProceduralArt::AddInterfaceSprites(renderer.get(), textures);
        UiRenderer ui(renderer.get(), fonts, textures);
        ui.Draw(root, onPixels ? surface.get() : nullptr);
        SDL_RenderFlush(renderer.get());
        return surface;
    };
    const auto bySdl = frame(false);
    const auto onPixels = frame(true);
    long long total = 0;
    int differing = 0;
    int changed = 0;
    for (int y = 0; y < kH; ++y) {
        const auto* a = static_cast<const Uint8*>(bySdl->pixels) + y * bySdl->pitch;
        const auto* b = static_cast<const Uint8*>(onPixels->pixels) + y * onPixels->pitch;
        for (int x = 0; x < kW; ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(a[x * 4 + c] - b[x * 4 + c]);
                total += d;
                most = std::max(most, d);
            }
            differing += most > step ? 1 : 0;
            // What the tree drew at all: pixels off the backdrop's pattern.
            const Uint32 backdrop = static_cast<Uint32>((x * 3) % 256);
            changed += a[x * 4 + 2] != backdrop ? 1 : 0;
        }
    }
    return {{static_cast<double>(total) / (kW * kH * 3.0), differing}, changed};
}

TEST(UiPixelsTest, RectanglesAndTextOnThePixelsMatchTheRenderersOwn) {
    const BothWays frame = DrawBothWays(kScreen, 3);
    EXPECT_GT(frame.drawn, 960 * 540 / 4) << "the tree drew little";
    // SDL's own colours but for a level here and there, never a pixel out of place.
    EXPECT_LT(frame.apart.mean, 0.02);
    EXPECT_EQ(frame.apart.differing, 0);
}

TEST(UiPixelsTest, TintedPicturesOnThePixelsMatchTheRenderersOwn) {
    const BothWays frame = DrawBothWays(kFaces, 12);
    EXPECT_GT(frame.drawn, 960 * 540 / 16) << "the faces drew little";
    // Sampled between texels in another order: rounding apart, no more.
    EXPECT_LT(frame.apart.mean, 0.1);
    EXPECT_EQ(frame.apart.differing, 0);
}

// The blending loops against SDL's own blended fill and tinted copy, to the
// byte: every alpha from clear to solid, at odd and even columns and widths
// (the loops go two pixels at a time), and pictures of any colour and alpha.
TEST(PixelBlendTest, FillsAndTintedCopiesAreSdlsToTheByte) {
    constexpr int kW = 97;
    constexpr int kH = 61;
    const auto backdrop = [] {
        SdlPtr<SDL_Surface> s(
            SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < kW; ++x) {
                row[x] = static_cast<Uint32>((x * 41 + y * 7) % 256) << 24 |
                         static_cast<Uint32>((x * 3) % 256) << 16 |
                         static_cast<Uint32>((y * 5) % 256) << 8 |
                         static_cast<Uint32>((x + y) % 256);
            }
        }
        return s;
    };
    const auto same = [](const SDL_Surface& a, const SDL_Surface& b) {
        for (int y = 0; y < kH; ++y) {
            if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                            static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                            static_cast<std::size_t>(kW) * 4) != 0) {
                return false;
            }
        }
        return true;
    };
    // A picture of every colour and alpha, clear and solid texels among them.
    SdlPtr<SDL_Surface> picture(
        SDL_CreateRGBSurfaceWithFormat(0, 45, 30, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < picture->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            const Uint32 alpha = (x + 3 * y) % 7 == 0 ? 0 : (x * 37 + y * 91) % 256;
            row[x] = alpha << 24 | static_cast<Uint32>((x * 53) % 256) << 16 |
                     static_cast<Uint32>((y * 29 + x) % 256) << 8 |
                     static_cast<Uint32>((x * y) % 256);
        }
    }
    const SDL_Rect clip{0, 0, kW, kH};
    for (const int alpha : {0, 1, 2, 64, 127, 128, 200, 254, 255}) {
        const SDL_Color color{static_cast<Uint8>(alpha * 7 % 256), 200, 13,
                              static_cast<Uint8>(alpha)};
        for (const SDL_Rect rect : {SDL_Rect{3, 2, 40, 30}, SDL_Rect{8, 11, 33, 17},
                                    SDL_Rect{-5, 40, 71, 30}, SDL_Rect{90, 0, 1, 61}}) {
            auto bySdl = backdrop();
            auto byLoop = backdrop();
            SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(bySdl.get()));
            SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer.get(), color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(renderer.get(), &rect);
            SDL_RenderFlush(renderer.get());
            PixelBlend::FillRect(*byLoop, rect, color, clip);
            EXPECT_TRUE(same(*bySdl, *byLoop))
                << "fill of alpha " << alpha << " at " << rect.x << "," << rect.y;
        }
        for (const SDL_Point at :
             {SDL_Point{0, 0}, SDL_Point{7, 13}, SDL_Point{-6, 40}, SDL_Point{70, -3}}) {
            auto bySdl = backdrop();
            auto byLoop = backdrop();
            SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(bySdl.get()));
            SdlPtr<SDL_Texture> texture(
                SDL_CreateTextureFromSurface(renderer.get(), picture.get()));
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture.get(), color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture.get(), color.a);
            const SDL_Rect dest{at.x, at.y, picture->w, picture->h};
            SDL_RenderCopy(renderer.get(), texture.get(), nullptr, &dest);
            SDL_RenderFlush(renderer.get());
            PixelBlend::CopyTinted(*byLoop, *picture, at.x, at.y, color, clip);
            EXPECT_TRUE(same(*bySdl, *byLoop))
                << "copy tinted by alpha " << alpha << " at " << at.x << "," << at.y;
        }
    }
}

}  // namespace
}  // namespace galewright::platform::sdl
