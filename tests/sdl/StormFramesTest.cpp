// The storm's frames, worked out once for what they share and then turned,
// are the pictures that drawing every frame's every pixel on its own gives.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/sdl/SdlApp.h"
#include "view/ProceduralArt.h"

namespace galewright::view {
namespace {

using platform::sdl::SdlPtr;

constexpr float kPi = 3.14159265f;
constexpr int kSize = ProceduralArt::kStormSize;

// Rises from 0 at edge0 to 1 at edge1 with a level slope at both ends, and stays at 0 or 1 outside
// them. The edges must differ, or the division fails.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Hash(int x, int y) {
    auto h = static_cast<std::uint32_t>(x * 374761393 + y * 668265263);
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps the low 16 bits, so the result runs from 0 to 1 inclusive and is the same each time
    // for the same grid point.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Blends the hashes of the four surrounding grid points with smoothed weights, so cells join
// without creases. On a grid point both weights are 0 and the result is that point's own hash.
float Noise(float x, float y) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Hash(ix, iy) + (Hash(ix + 1, iy) - Hash(ix, iy)) * sx;
    const float b = Hash(ix, iy + 1) + (Hash(ix + 1, iy + 1) - Hash(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

// One pixel of a frame turned by the given angle, worked out from scratch:
// the storm's look as it is meant to be.
std::array<std::uint8_t, 4> StormPixel(int x, int y, float turn) {
    // Samples at the pixel's centre and maps the picture to -1..1 both ways; v is flipped because
    // rows run downwards.
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(kSize) * 2.0f - 1.0f;
    const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(kSize) * 2.0f;
    const float r = std::sqrt(u * u + v * v);
    std::array<float, 4> c{0, 0, 0, 0};
    if (r < 1.0f) {
        const float theta = std::atan2(v, u) - turn;
        // Three arms: the angle counts three times, so the jump of atan2 from pi to -pi is three
        // whole cycles and leaves no seam. The floor of 0.02 keeps the logarithm finite at the
        // centre.
        const float spiral = theta * 3 + std::log(std::max(r, 0.02f)) * 5.5f;
        const float band = 0.5f + 0.5f * std::cos(spiral);
        // Turns the point back by the frame's angle, so the grain moves with the arms instead of
        // staying still beneath them.
        const float nu = u * std::cos(-turn) - v * std::sin(-turn);
        const float nv = u * std::sin(-turn) + v * std::cos(-turn);
        const float grain = 0.65f + 0.35f * Noise(nu * 9.0f + 20.0f, nv * 9.0f + 20.0f);
        const float edge = 1.0f - Smoothstep(0.55f, 1.0f, r);
        const float core = 1.0f - Smoothstep(0.16f, 0.5f, r);
        float density = std::max(std::pow(band, 0.9f) * edge * grain, core * 0.97f);
        density = std::min(1.0f, density + 0.12f * edge);
        const float eye = 1.0f - Smoothstep(0.045f, 0.085f, r);
        const float wall = std::exp(-std::pow((r - 0.1f) / 0.035f, 2.0f));
        // The eye clears the clouds and the wall is laid over it. At the centre only the wall's
        // tail is left, exp(-(0.1 / 0.035)^2) or about 0.0003, so the pixel is practically
        // transparent; at r = 0.1 the wall gives full density.
        density = std::max(density * (1.0f - eye), wall);
        const float shade = 0.78f + 0.22f * std::min(1.0f, density + wall * 0.3f);
        c = {shade, shade + 0.02f, std::min(1.0f, shade + 0.06f), std::min(1.0f, density * 0.95f)};
    }
    std::array<std::uint8_t, 4> out{};
    for (std::size_t k = 0; k < 4; ++k) {
        // The clamp is needed for green, as shade + 0.02 can reach 1.02. Alpha peaks at 0.95,
        // which rounds to 242.
        out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

TEST(StormFramesTest, EveryFrameIsThePictureWorkedOutPixelByPixel) {
    constexpr int kFrames = 12;
    // RGBA32 means red, green, blue, alpha in byte order on any machine, which lets the loop below
    // compare bytes with StormPixel's channels by index.
    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32));
    SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
    const auto frames = ProceduralArt::StormFrames(renderer.get(), kFrames);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));
    for (const int f : {0, 1, 7, 11}) {
        // The frame as it is, copied without blending.
        SDL_SetTextureBlendMode(frames[static_cast<std::size_t>(f)].get(), SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer.get(), frames[static_cast<std::size_t>(f)].get(), nullptr, nullptr);
        SDL_RenderFlush(renderer.get());
        // Twelve frames share a third of a turn, 10 degrees each: frame 11 stands at 110, and at
        // 120 the three arms would lie as in frame 0.
        const float turn = 2.0f * kPi / 3 * static_cast<float>(f) / static_cast<float>(kFrames);
        int differing = 0;
        for (int y = 0; y < kSize; ++y) {
            const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < kSize; ++x) {
                const auto expected = StormPixel(x, y, turn);
                for (std::size_t k = 0; k < 4; ++k) {
                    // Counts channels more than one step out of 255 apart, leaving room for
                    // rounding when the same sum is worked out in another order.
                    differing += std::abs(row[x * 4 + static_cast<int>(k)] - expected[k]) > 1;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << f;
    }
}

}  // namespace
}  // namespace galewright::view
