#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Vector2.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "view/GeometryBatch.h"
#include "view/MapLayer.h"
#include "view/MemoryLayer.h"
#include "view/MemorySprite.h"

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

    // Where the frame is put together: straight through the window's
    // renderer, or in a picture in memory copied to it once (MemoryLayer),
    // which on SDL's software renderer costs a fraction. Automatic takes the
    // picture in memory for a software renderer only.
    enum class Layering { Automatic, Renderer, Memory };

    // Drawing for the presentation's scene; the warm-water outline is in world units.
    GameRenderer(SDL_Renderer* renderer, const platform::Resources& resources, platform::Log& log,
                 platform::sdl::FontCache& fonts, scenes::GamePresentation& presentation,
                 std::vector<platform::Vector2> warmWater, Layering layering = Layering::Automatic);

    // Draws the frame into the renderer's target (the window's size in pixels).
    void Draw(SDL_Point outputSize, float dt);

    // The map layer, for its figures.
    [[nodiscard]] const MapLayer& Map() const { return _map; }
    // True when the frame is put together in memory.
    [[nodiscard]] bool InMemory() const { return _layer != nullptr; }

  private:
    void DrawClouds();
    void DrawTrail();
    void DrawForecast();
    void DrawStorm();
    [[nodiscard]] SDL_FPoint ToScreen(platform::Vector2 world) const;

    SDL_Renderer* _renderer;
    scenes::GamePresentation& _presentation;
    // The picture in memory, or none when drawing straight to the window.
    std::unique_ptr<MemoryLayer> _layer;
    // What the layer is drawn with: the window's renderer or the picture's.
    SDL_Renderer* _target;
    MapLayer _map;
    // The storm and the clouds as textures, or in memory with the picture.
    std::vector<platform::sdl::SdlPtr<SDL_Texture>> _stormFrames;
    std::array<platform::sdl::SdlPtr<SDL_Texture>, 2> _clouds;
    std::vector<MemorySprite> _stormSprites;
    std::vector<MemorySprite> _cloudSprites;
    GeometryBatch _batch;
    // The size of the frame being drawn, in pixels.
    SDL_Point _outputSize{0, 0};
};

}  // namespace galewright::view
