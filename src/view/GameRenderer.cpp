/*
 * Draws a game frame back to front: the map, then the clouds, the storm's trail, the forecast and
 * the storm. Draw sets the camera's viewport and picks one of two routes, which the other methods
 * read from _pixels: clouds and storm are blended straight into a software surface, or go to SDL
 * as textures. The trail and the forecast go through the geometry batch on both routes. SDL may
 * still hold queued drawing when the surface is written directly, so the queue is flushed before
 * each such step to keep the layers in order.
 */
#include "view/GameRenderer.h"

#include <algorithm>
#include <cmath>

#include "hurricane/Cloud.h"
#include "hurricane/CloudSpawn.h"
#include "hurricane/HurricaneController.h"
#include "platform/sdl/PixelBlend.h"
#include "scenes/GamePresentation.h"
#include "scenes/GameScene.h"
#include "view/MapPalette.h"
#include "view/ProceduralArt.h"
#include "view/SpriteBlit.h"

namespace galewright::view {

GameRenderer::GameRenderer(SDL_Renderer* renderer, const platform::Resources& resources,
                           platform::Log& log, platform::sdl::FontCache& fonts,
                           scenes::GamePresentation& presentation,
                           std::vector<platform::Vector2> warmWater, EarthPictures* earthPictures,
                           StormPictures* stormPictures)
    : _renderer(renderer),
      _presentation(presentation),
      _map(renderer, resources, log, fonts, presentation.Scene().WorldMap(), std::move(warmWater),
           earthPictures) {
    // The same pictures twice: as the renderer's textures, and in memory;
    // the window's, painted while the game loaded, when it has them.
    const int frameCount = presentation.HurricaneAni().FrameCount();
    // Shared frames are taken only when their count matches the animation's, because DrawStorm
    // wraps the shown frame by the number of frames stored here.
    if (stormPictures != nullptr && stormPictures->FrameCount() == frameCount) {
        for (int f = 0; f < frameCount; ++f) {
            const StormPictures::Frame& frame = stormPictures->Get(f);
            _stormFrames.push_back(ProceduralArt::ToTexture(renderer, frame.picture));
            // Textures and memory sprites are pushed in step, so one frame index serves both
            // lists.
            _stormSprites.push_back(frame.sprite);
        }
    } else {
        for (const auto& picture : ProceduralArt::StormFramePictures(frameCount)) {
            _stormFrames.push_back(ProceduralArt::ToTexture(renderer, picture));
            _stormSprites.emplace_back(*picture);
        }
    }
    const auto tint = MapPalette::kCloud;
    for (int variant = 0; variant < 2; ++variant) {
        const auto picture = ProceduralArt::CloudPicture(variant);
        _clouds[static_cast<std::size_t>(variant)] = ProceduralArt::ToTexture(renderer, picture);
        // The memory sprite takes the tint here, so DrawClouds passes it plain white; the texture
        // is left untinted and gets the tint through its quads.
        _cloudSprites.emplace_back(*picture, tint);
    }
}

SDL_FPoint GameRenderer::ToScreen(platform::Vector2 world) const {
    const auto p = _presentation.Camera().WorldToScreen({world.x, world.y});
    return {p.x, p.y};
}

void GameRenderer::Draw(SDL_Point outputSize, float dt, SDL_Surface* pixels) {
    auto& camera = _presentation.Camera();
    _outputSize = outputSize;
    // ToScreen depends on this viewport, so it is set before anything is placed.
    camera.SetViewport({static_cast<float>(outputSize.x), static_cast<float>(outputSize.y)});
    // Sprites are placed in output pixels, so a surface of another size, or one PixelBlend cannot
    // draw on, falls back to textures.
    _pixels = pixels != nullptr && platform::sdl::PixelBlend::Drawable(pixels) &&
                      pixels->w == outputSize.x && pixels->h == outputSize.y
                  ? pixels
                  : nullptr;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _map.Draw(camera, dt, _pixels);
    DrawClouds();
    DrawTrail();
    DrawForecast();
    DrawStorm();
    // The surface is the caller's and is used for this frame only, so the pointer is not kept.
    _pixels = nullptr;
}

void GameRenderer::DrawClouds() {
    const float ppu = _presentation.Camera().PixelsPerUnit();
    const auto tint = MapPalette::kCloud;
    // What SDL holds goes first: the clouds lie over the map.
    if (_pixels) SDL_RenderFlush(_renderer);
    SDL_Surface* pixels = _pixels;
    // One pass per picture lets all quads of a texture go out in a single flush. It also sets the
    // layering: images of sprite 1 lie over those of sprite 0, whichever cloud they belong to.
    for (int sprite = 0; sprite < 2; ++sprite) {
        for (const auto& spawn : _presentation.Scene().CloudSpawns()) {
            for (const hurricane::Cloud* cloud : spawn->Clouds()) {
                if (!cloud->Active() || cloud->Temperature <= 0.0f) continue;
                // At temperature 10 and 20 pixels per unit the side is 10 * 0.3 * 20 = 60 pixels.
                const float side = cloud->Temperature * kCloudWorldSizePerTemperature * ppu;
                if (side < 1.0f) continue;
                const SDL_FPoint at = ToScreen(cloud->Position());
                for (const auto& image : cloud->Images()) {
                    if (image.sprite != sprite || image.alpha <= 0.0f) continue;
                    // Full strength stops at 215 of 255, so even the densest image lets the map
                    // through; 0.5 gives 107.5, rounded to 108. The clamp keeps the value within a
                    // byte.
                    const auto alpha = static_cast<Uint8>(
                        std::lround(std::clamp(image.alpha, 0.0f, 1.0f) * 215.0f));
                    const SDL_FRect rect{at.x - side / 2.0f, at.y - side / 2.0f, side, side};
                    if (pixels) {
                        _cloudSprites[static_cast<std::size_t>(sprite)].DrawSmooth(
                            *pixels, rect, {255, 255, 255, alpha});
                    } else {
                        _batch.Quad(rect, {tint.r, tint.g, tint.b, alpha});
                    }
                }
            }
        }
        if (!pixels) _batch.Flush(_renderer, _clouds[static_cast<std::size_t>(sprite)].get());
    }
}

void GameRenderer::DrawTrail() {
    const auto& trail = _presentation.Scene().HurricaneController().Trail();
    // Two points make the first segment; this also keeps trail[0] valid and the divisor in age
    // above zero.
    if (trail.size() < 2) return;
    const auto lerp = [](SDL_Color a, SDL_Color b, float t) {
        const auto mix = [t](Uint8 x, Uint8 y) {
            return static_cast<Uint8>(std::lround(
                static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
        };
        return SDL_Color{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    };
    // Older track fades out; only the last few hundred points carry colour.
    constexpr std::size_t kFadePoints = 600;
    const std::size_t n = trail.size();
    // With 1000 points the fade starts at 400: point 400 has age 0, point 700 has 300 / 599, about
    // 0.5, and point 999 has 1. Earlier points are still drawn, all in the old colour.
    const std::size_t fadeStart = n > kFadePoints ? n - kFadePoints : 0;
    SDL_FPoint previous = ToScreen(trail[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const SDL_FPoint next = ToScreen(trail[i]);
        const auto age = [&](std::size_t k) {
            return k <= fadeStart
                       ? 0.0f
                       : static_cast<float>(k - fadeStart) / static_cast<float>(n - 1 - fadeStart);
        };
        // Each segment is coloured at both ends, and neighbours share the age of their common
        // point, so the fade shows no steps.
        _batch.Line(previous, next, 3.0f,
                    lerp(MapPalette::kTrailOld, MapPalette::kTrailNew, age(i - 1)),
                    lerp(MapPalette::kTrailOld, MapPalette::kTrailNew, age(i)));
        previous = next;
    }
    _batch.Flush(_renderer);
}

void GameRenderer::DrawForecast() {
    const auto& storm = _presentation.Scene().HurricaneController();
    const std::size_t count = storm.PathLinePointsSet();
    if (count == 0) return;
    const auto& points = storm.PathLinePoints();
    const auto color = MapPalette::kForecast;
    // A dashed line from the storm through the predicted points, a dot at each.
    constexpr float kDash = 9.0f;
    constexpr float kGap = 6.0f;
    SDL_FPoint from = ToScreen(storm.Position());
    // The place in the dash pattern carries over from segment to segment, so corners do not
    // restart it. A first segment of 20 pixels draws 0 to 9, skips to 15 and draws to 20; phase is
    // then 5, and the next segment opens with the dash's last 4 pixels.
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const SDL_FPoint to = ToScreen(points[i]);
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        float s = 0.0f;
        // A segment of zero length skips this loop, so the divisions by length below are never by
        // zero.
        while (s < length) {
            const float inPeriod = std::fmod(phase + s, kDash + kGap);
            // Each step runs to the end of the current dash or gap, or of the segment if that
            // comes first.
            const float step = inPeriod < kDash ? std::min(kDash - inPeriod, length - s)
                                                : std::min(kDash + kGap - inPeriod, length - s);
            if (inPeriod < kDash) {
                const float t0 = s / length;
                const float t1 = (s + step) / length;
                _batch.Line({from.x + dx * t0, from.y + dy * t0},
                            {from.x + dx * t1, from.y + dy * t1}, 2.5f, color, color);
            }
            // The minimum advance keeps the loop moving when rounding leaves a step at or near
            // zero.
            s += std::max(step, 0.01f);
        }
        phase = std::fmod(phase + length, kDash + kGap);
        _batch.Dot(to, 2.6f, color);
        from = to;
    }
    _batch.Flush(_renderer);
}

void GameRenderer::DrawStorm() {
    const auto& storm = _presentation.Scene().HurricaneController();
    const std::size_t frames = _stormFrames.size();
    // Without frames there is nothing to draw, and the modulo below would divide by zero.
    if (frames == 0) return;
    const float ppu = _presentation.Camera().PixelsPerUnit();
    // The picture spans the storm's diameter: a unit circle at the object's scale.
    const float side = std::max(2.0f * storm.Scale().x * ppu, kMinStormPixels);
    const SDL_FPoint at = ToScreen(storm.Position());
    const auto frame = static_cast<std::size_t>(_presentation.HurricaneAni().ShownFrame()) % frames;
    const SDL_FRect dst{at.x - side / 2.0f, at.y - side / 2.0f, side, side};
    if (_pixels) {
        const platform::sdl::MemorySprite& sprite = _stormSprites[frame];
        SDL_Rect src{};
        SDL_FRect part{};
        // Only the part inside the output is blended: src is that piece of the sprite and part is
        // where it lands. When nothing is visible, both the flush and the blend are skipped.
        if (SpriteBlit::VisiblePart(sprite.Width(), sprite.Height(), dst, _outputSize, &src,
                                    &part)) {
            // Over the trail and the forecast that SDL holds.
            SDL_RenderFlush(_renderer);
            sprite.DrawSmooth(*_pixels, part, {255, 255, 255, 255}, &src);
        }
        return;
    }
    // At close zoom the picture is many times the window's size.
    SpriteBlit::CopyClipped(_renderer, _stormFrames[frame].get(), dst, _outputSize);
}

}  // namespace galewright::view
