#include "view/ProceduralArt.h"

#include "platform/Concurrency.h"
#include "platform/sdl/TextureCache.h"
#include "view/IconArt.h"
#include "view/StormPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <stdexcept>
#include <vector>

namespace galewright::view {

using platform::sdl::SdlPtr;

namespace {

constexpr float kPi = 3.14159265f;

float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Cheap repeatable value noise on a grid, for the texture of cloud bands.
float Hash(int x, int y) {
    auto h = static_cast<std::uint32_t>(x * 374761393 + y * 668265263);
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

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

// A picture from a function giving each pixel's colour (RGBA, 0..1) from its
// centred coordinates and its index, row after row. The function is a
// template argument, not a std::function, so that it is inlined into the
// loop over every pixel. Touches nothing shared: it may run on any thread.
template <typename PixelFunction>
SdlPtr<SDL_Surface> PaintSurface(int size, const PixelFunction& pixel) {
    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return surface;
    auto* row = static_cast<std::uint8_t*>(surface->pixels);
    std::size_t index = 0;
    for (int y = 0; y < size; ++y, row += surface->pitch) {
        for (int x = 0; x < size; ++x, ++index) {
            // Centred coordinates from -1 to 1, y up.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f;
            const std::array<float, 4> c = pixel(u, v, index);
            for (int k = 0; k < 4; ++k) {
                row[x * 4 + k] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return surface;
}

}  // namespace

SdlPtr<SDL_Texture> ProceduralArt::ToTexture(SDL_Renderer* renderer,
                                             const SdlPtr<SDL_Surface>& surface) {
    if (!surface) throw std::runtime_error(std::string("cannot draw a picture: ") + SDL_GetError());
    SdlPtr<SDL_Texture> texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
    if (!texture) throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

struct ProceduralArt::StormShape {
    // What every frame of the storm shares at one pixel: everything but the turn.
    struct Texel {
        float angle = 0.0f;   // of the pixel about the centre
        float windup = 0.0f;  // the spiral's inward winding at this radius
        float edge = 0.0f;
        float core = 0.0f;
        float eye = 0.0f;
        float wall = 0.0f;
        bool outside = true;  // beyond the storm's rim: clear in every frame
    };
    std::vector<Texel> texels;
};

namespace {

constexpr int kStormArms = 3;

}  // namespace

std::vector<SdlPtr<SDL_Texture>> ProceduralArt::StormFrames(SDL_Renderer* renderer,
                                                            int frameCount) {
    std::vector<SdlPtr<SDL_Texture>> frames;
    // Textures are made on the renderer's thread only.
    for (auto& picture : StormFramePictures(frameCount)) {
        frames.push_back(ToTexture(renderer, picture));
    }
    return frames;
}

std::shared_ptr<const ProceduralArt::StormShape> ProceduralArt::MakeStormShape() {
    // The radial shape and the spiral's winding are the same in every frame;
    // worked out once, each frame only turns the bands and the grain.
    auto shape = std::make_shared<StormShape>();
    auto& texels = shape->texels;
    texels.resize(static_cast<std::size_t>(kStormSize) * kStormSize);
    std::size_t index = 0;
    for (int y = 0; y < kStormSize; ++y) {
        for (int x = 0; x < kStormSize; ++x, ++index) {
            const float u =
                (static_cast<float>(x) + 0.5f) / static_cast<float>(kStormSize) * 2.0f - 1.0f;
            const float v =
                1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(kStormSize) * 2.0f;
            const float r = std::sqrt(u * u + v * v);
            StormShape::Texel& t = texels[index];
            if (r >= 1.0f) continue;
            t.outside = false;
            t.angle = std::atan2(v, u);
            t.windup = std::log(std::max(r, 0.02f)) * 5.5f;
            t.edge = 1.0f - Smoothstep(0.55f, 1.0f, r);
            t.core = 1.0f - Smoothstep(0.16f, 0.5f, r);
            // The eye: clear, ringed by the bright eyewall.
            t.eye = 1.0f - Smoothstep(0.045f, 0.085f, r);
            t.wall = std::exp(-std::pow((r - 0.1f) / 0.035f, 2.0f));
        }
    }
    return shape;
}

SdlPtr<SDL_Surface> ProceduralArt::PaintStormFrame(const StormShape& shape, int frame,
                                                   int frameCount) {
    const auto& texels = shape.texels;
    // Three arms repeat every third of a turn: that is one full cycle.
    const float turn =
        2.0f * kPi / kStormArms * static_cast<float>(frame) / static_cast<float>(frameCount);
    // The texture turns with the storm, so sample it in the storm's frame.
    const float ct = std::cos(-turn);
    const float st = std::sin(-turn);
    return PaintSurface(kStormSize, [&](float u, float v, std::size_t at) {
        const StormShape::Texel& t = texels[at];
        if (t.outside) return std::array<float, 4>{0, 0, 0, 0};
        const float theta = t.angle - turn;
        // Bands wind inward anticlockwise, as a storm of the north does.
        const float spiral = theta * kStormArms + t.windup;
        const float band = 0.5f + 0.5f * std::cos(spiral);
        const float nu = u * ct - v * st;
        const float nv = u * st + v * ct;
        const float grain = 0.65f + 0.35f * Noise(nu * 9.0f + 20.0f, nv * 9.0f + 20.0f);
        // Broad bands over a thin haze, and the dense overcast at the centre.
        float density = std::max(std::pow(band, 0.9f) * t.edge * grain, t.core * 0.97f);
        density = std::min(1.0f, density + 0.12f * t.edge);
        density = std::max(density * (1.0f - t.eye), t.wall);
        const float shade = 0.78f + 0.22f * std::min(1.0f, density + t.wall * 0.3f);
        return std::array<float, 4>{shade, shade + 0.02f, std::min(1.0f, shade + 0.06f),
                                    std::min(1.0f, density * 0.95f)};
    });
}

std::vector<SdlPtr<SDL_Surface>> ProceduralArt::StormFramePictures(int frameCount) {
    const std::shared_ptr<const StormShape> shape = MakeStormShape();
    // Each frame is painted on a thread of its own: made one after another
    // they would take several times as long.
    std::vector<std::future<SdlPtr<SDL_Surface>>> painting;
    for (int f = 1; f < frameCount; ++f) {
        painting.push_back(std::async(platform::kOwnThread, [&shape, f, frameCount] {
            return PaintStormFrame(*shape, f, frameCount);
        }));
    }
    std::vector<SdlPtr<SDL_Surface>> frames;
    if (frameCount > 0) frames.push_back(PaintStormFrame(*shape, 0, frameCount));
    for (auto& frame : painting) frames.push_back(frame.get());
    return frames;
}

SdlPtr<SDL_Texture> ProceduralArt::Cloud(SDL_Renderer* renderer, int variant) {
    return ToTexture(renderer, CloudPicture(variant));
}

SdlPtr<SDL_Surface> ProceduralArt::CloudPicture(int variant) {
    // A few round puffs make a cloud; the two variants place them differently.
    struct Puff {
        float x, y, r;
    };
    static constexpr std::array<std::array<Puff, 5>, 2> kPuffs{{
        {{{-0.35f, -0.1f, 0.42f},
          {0.2f, 0.05f, 0.5f},
          {-0.05f, 0.3f, 0.4f},
          {0.45f, -0.2f, 0.35f},
          {-0.15f, -0.35f, 0.35f}}},
        {{{0.0f, 0.0f, 0.55f},
          {-0.45f, 0.15f, 0.35f},
          {0.4f, 0.25f, 0.38f},
          {0.3f, -0.35f, 0.33f},
          {-0.3f, -0.35f, 0.3f}}},
    }};
    const auto& puffs = kPuffs[static_cast<std::size_t>(variant) % 2];
    return PaintSurface(kCloudSize, [&puffs, variant](float u, float v, std::size_t) {
        float density = 0.0f;
        for (const auto& p : puffs) {
            const float d = std::hypot(u - p.x, v - p.y) / p.r;
            density += std::exp(-d * d * 2.2f);
        }
        const float grain =
            0.75f + 0.25f * Noise(u * 6.0f + static_cast<float>(variant) * 7.0f, v * 6.0f);
        const float alpha = Smoothstep(0.15f, 0.9f, density) * grain;
        const float shade = 0.86f + 0.14f * std::min(1.0f, density * 0.7f);
        return std::array<float, 4>{shade, shade, std::min(1.0f, shade + 0.04f), alpha};
    });
}

SdlPtr<SDL_Texture> ProceduralArt::Disc(SDL_Renderer* renderer, int size) {
    return ToTexture(renderer, DiscPicture(size));
}

SdlPtr<SDL_Surface> ProceduralArt::DiscPicture(int size) {
    const float feather = 2.5f / static_cast<float>(size);
    return PaintSurface(size, [feather](float u, float v, std::size_t) {
        const float r = std::sqrt(u * u + v * v);
        return std::array<float, 4>{1, 1, 1, 1.0f - Smoothstep(1.0f - 2.0f * feather, 1.0f, r)};
    });
}

void ProceduralArt::AddInterfaceSprites(SDL_Renderer* renderer,
                                        platform::sdl::TextureCache& textures,
                                        StormPictures* storm) {
    const auto disc = DiscPicture(128);
    textures.Put("Sprites/Generated/Disc", ToTexture(renderer, disc), disc.get());
    // The menu's storm is the game's first frame: every frame turns it from there.
    textures.Put("Sprites/Generated/Storm", storm != nullptr
                                                ? ToTexture(renderer, storm->Get(0).picture)
                                                : std::move(StormFrames(renderer, 1).front()));
    textures.Put("Sprites/Inline/BulletPoint", Disc(renderer, 32));
    if (const std::string problem = IconArt::AddIcons(renderer, textures, textures.Assets());
        !problem.empty()) {
        textures.Logger().Error("icons: " + problem);
    }
}

}  // namespace galewright::view
