#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/MemorySprite.h"
#include "platform/sdl/SdlApp.h"

namespace galewright::platform::sdl {

// Pictures by resource path ("Sprites/UI/TurnLeft" is assets/Sprites/UI/TurnLeft.png),
// loaded once into textures of one renderer. A missing picture is logged once
// and answered with null, so the widget shows its plain colour instead.
class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, Log& log, const Resources& resources);

    // The texture of a picture, or null when there is none.
    [[nodiscard]] SDL_Texture* Get(std::string_view resourcePath);
    // Keeps a texture made elsewhere under a resource path (generated art),
    // with the picture it was made from when there is one (see Sprite).
    void Put(std::string_view resourcePath, SdlPtr<SDL_Texture> texture,
             const SDL_Surface* picture = nullptr);
    // A small picture's pixels in memory, for drawing it on the CPU; null for
    // a large one, one put without its picture, or none.
    [[nodiscard]] const MemorySprite* Sprite(std::string_view resourcePath);
    // The assets the pictures are read from, for art drawn from other files.
    [[nodiscard]] const Resources& Assets() const { return _resources; }
    // Where problems with the pictures are reported.
    [[nodiscard]] Log& Logger() const { return _log; }

  private:
    SDL_Renderer* _renderer;
    Log& _log;
    const Resources& _resources;
    std::map<std::string, SdlPtr<SDL_Texture>, std::less<>> _textures;
    void KeepSprite(std::string_view resourcePath, const SDL_Surface* picture);
    // Kept pictures of at most this many pixels: the screens' icons and faces.
    static constexpr int kLargestSprite = 256 * 256;
    std::map<std::string, std::unique_ptr<MemorySprite>, std::less<>> _sprites;
};

}  // namespace galewright::platform::sdl
