#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Vector2.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/MemorySprite.h"
#include "platform/sdl/SdlApp.h"
#include "view/GeometryBatch.h"
#include "view/MapLayer.h"
#include "view/StormPictures.h"

namespace galewright::scenes {
class GamePresentation;
}

namespace galewright::view {

// Draws one frame of a game as its presentation sees it, in the game's draw
// order: the map (with the warm-water zone), the clouds, the storm's trail,
// the forecast line and the storm. The screen-space widgets come after it.
class GameRenderer {
  public:
    // The storm is never drawn smaller than this (pixels across), so that a
    // newborn storm stays visible at a wide view.
    static constexpr float kMinStormPixels = 40.0f;
    // A cloud picture's side per unit of temperature, in world units.
    static constexpr float kCloudWorldSizePerTemperature = 0.3f;

    // Drawing for the presentation's scene; the warm-water outline is in
    // world units; the earth's pictures and the storm's frames come from the
    // window's when given.
    GameRenderer(SDL_Renderer* renderer, const platform::Resources& resources, platform::Log& log,
                 platform::sdl::FontCache& fonts, scenes::GamePresentation& presentation,
                 std::vector<platform::Vector2> warmWater, EarthPictures* earthPictures = nullptr,
                 StormPictures* stormPictures = nullptr);

    // Draws the frame into the renderer's target (the window's size in
    // pixels), every pixel of it, so that the frame needs no clear. Given the pixels a software
    // renderer draws into (its surface), the storm and the clouds are laid straight onto them
    // (MemorySprite): SDL's software renderer blends a scaled copy at 10-15 ns a pixel, and the
    // storm at close zoom covers the whole window.
    void Draw(SDL_Point outputSize, float dt, SDL_Surface* pixels = nullptr);

    // The map layer, for its figures.
    [[nodiscard]] const MapLayer& Map() const { return _map; }

  private:
    void DrawClouds();
    void DrawTrail();
    void DrawForecast();
    void DrawStorm();
    [[nodiscard]] SDL_FPoint ToScreen(platform::Vector2 world) const;

    SDL_Renderer* _renderer;
    scenes::GamePresentation& _presentation;
    MapLayer _map;
    // The storm and the clouds as textures, and in memory for the pixels.
    std::vector<platform::sdl::SdlPtr<SDL_Texture>> _stormFrames;
    std::array<platform::sdl::SdlPtr<SDL_Texture>, 2> _clouds;
    std::vector<platform::sdl::MemorySprite> _stormSprites;
    std::vector<platform::sdl::MemorySprite> _cloudSprites;
    GeometryBatch _batch;
    // The size of the frame being drawn, in pixels.
    SDL_Point _outputSize{0, 0};
    // The renderer's pixels while a frame is drawn onto them, else null.
    SDL_Surface* _pixels = nullptr;
};

}  // namespace galewright::view
