// The window's storm frames, painted beside its opening, are the frames a
// game's renderer would paint for itself, and the menu's storm is the first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/TextureCache.h"
#include "testing/TestSupport.h"
#include "view/ProceduralArt.h"
#include "view/StormPictures.h"

namespace galewright::view {
namespace {

using platform::sdl::SdlPtr;

// Compares exactly, and treats a different size or pixel format as a difference. Rows are found
// through each surface's own pitch, so padding is neither compared nor required to match. The four
// bytes per pixel are assumed, not checked.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
    for (int y = 0; y < a.h; ++y) {
        const auto* rowA = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* rowB = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a.w) * 4) != 0) return false;
    }
    return true;
}

TEST(StormPicturesTest, EveryFrameIsTheOneTheRendererWouldPaint) {
    constexpr int kFrames = 12;
    StormPictures storm(kFrames);
    ASSERT_EQ(storm.FrameCount(), kFrames);
    // The reference set, painted separately from the storm under test.
    const auto painted = ProceduralArt::StormFramePictures(kFrames);
    // Asked for out of order, as nothing promises the order they finish in.
    for (const int f : {5, 0, 11, 1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        const StormPictures::Frame& frame = storm.Get(f);
        // Stops the test here, as the comparison below dereferences the picture.
        ASSERT_TRUE(frame.picture);
        EXPECT_TRUE(SamePixels(*frame.picture, *painted[static_cast<std::size_t>(f)]))
            << "frame " << f;
        EXPECT_EQ(frame.sprite.Width(), ProceduralArt::kStormSize);
    }
}

TEST(StormPicturesTest, TheMenusStormIsTheFirstFrame) {
    SdlPtr<SDL_Surface> target(SDL_CreateRGBSurfaceWithFormat(
        0, ProceduralArt::kStormSize, ProceduralArt::kStormSize, 32, SDL_PIXELFORMAT_RGBA32));
    SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    platform::Log log;
    log.SetEchoToStderr(false);
    const platform::Resources resources{testing::AssetsFolder()};
    // Draws the menu's storm through a fresh texture cache, so nothing carries over between calls.
    // With a null storm, the sprites have to be made without shared pictures.
    const auto drawn = [&](StormPictures* storm) {
        platform::sdl::TextureCache textures(renderer.get(), log, resources);
        ProceduralArt::AddInterfaceSprites(renderer.get(), textures, storm);
        SDL_Texture* sprite = textures.Get("Sprites/Generated/Storm");
        EXPECT_NE(sprite, nullptr);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 0);
        SDL_RenderClear(renderer.get());
        // Without blending the sprite's alpha is copied as well, so transparent parts are compared
        // too.
        SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer.get(), sprite, nullptr, nullptr);
        SDL_RenderFlush(renderer.get());
        // Both calls draw on the same target, so each result has to be copied before the next one
        // clears it.
        SdlPtr<SDL_Surface> copy(SDL_DuplicateSurface(target.get()));
        return copy;
    };
    StormPictures storm(12);
    const auto shared = drawn(&storm);
    const auto own = drawn(nullptr);
    ASSERT_TRUE(shared && own);
    EXPECT_TRUE(SamePixels(*shared, *own));
    // A set of one frame has the same first picture as a set of twelve, since frame 0 isn't turned
    // whatever the count.
    EXPECT_TRUE(SamePixels(*shared, *ProceduralArt::StormFramePictures(1).front()));
}

}  // namespace
}  // namespace galewright::view
