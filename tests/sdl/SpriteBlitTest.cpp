// A sprite far larger than the window drawn only where it is seen: the
// picture must be the one the whole copy gives, wherever the sprite lies.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/SdlApp.h"
#include "view/ProceduralArt.h"
#include "view/SpriteBlit.h"

namespace galewright::view {
namespace {

using platform::sdl::SdlPtr;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A window as the game's offscreen renderer has it, over a backdrop that
// varies across it, so that a misplaced or missing texel shows through.
struct Window {
    Window()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())) {}

    void Backdrop() const {
        for (int band = 0; band < kWidth; band += 40) {
            SDL_SetRenderDrawColor(renderer.get(), static_cast<Uint8>(band / 6), 60,
                                   static_cast<Uint8>(200 - band / 8), 255);
            const SDL_Rect strip{band, 0, 40, kHeight};
            SDL_RenderFillRect(renderer.get(), &strip);
        }
    }

    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
};

struct Difference {
    double mean = 0.0;  // per channel
    int clear = 0;      // channels more than 24 apart
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    long long total = 0;
    Difference d;
    for (int y = 0; y < kHeight; ++y) {
        const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < kWidth * 4; ++x) {
            const int diff = std::abs(static_cast<int>(pa[x]) - static_cast<int>(pb[x]));
            total += diff;
            d.clear += diff > 24 ? 1 : 0;
        }
    }
    d.mean = static_cast<double>(total) / (kWidth * kHeight * 4.0);
    return d;
}

TEST(SpriteBlitTest, AClippedCopyGivesThePictureOfTheWholeCopy) {
    struct Case {
        const char* what;
        SDL_FRect dst;
    };
    const Case cases[] = {
        {"a storm at close zoom, over the whole window", {-620.3f, -890.6f, 2520.0f, 2520.0f}},
        {"off the top left corner", {-1900.75f, -1500.2f, 2400.0f, 2400.0f}},
        {"off the right edge", {900.4f, 100.0f, 700.0f, 700.0f}},
        {"inside the window", {400.0f, 200.0f, 300.0f, 300.0f}},
        {"wholly outside", {1300.0f, 0.0f, 500.0f, 500.0f}},
    };
    for (const auto& c : cases) {
        Window whole;
        Window clipped;
        auto frames = ProceduralArt::StormFrames(whole.renderer.get(), 1);
        auto framesToo = ProceduralArt::StormFrames(clipped.renderer.get(), 1);
        whole.Backdrop();
        clipped.Backdrop();
        SDL_RenderCopyF(whole.renderer.get(), frames.front().get(), nullptr, &c.dst);
        SpriteBlit::CopyClipped(clipped.renderer.get(), framesToo.front().get(), c.dst,
                                {kWidth, kHeight});
        SDL_RenderFlush(whole.renderer.get());
        SDL_RenderFlush(clipped.renderer.get());
        const Difference d = Compare(*whole.surface, *clipped.surface);
        // The texels land where the whole copy puts them, give or take the
        // renderer's rounding of the rectangle to whole pixels: a fraction
        // of a pixel, which only shows a little at the sharp eyewall.
        EXPECT_LT(d.mean, 0.5) << c.what;
        EXPECT_EQ(d.clear, 0) << c.what;
    }
}

}  // namespace
}  // namespace galewright::view
