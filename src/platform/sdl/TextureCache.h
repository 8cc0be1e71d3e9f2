#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/Resources.h"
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
    // Keeps a texture made elsewhere under a resource path (generated art).
    void Put(std::string_view resourcePath, SdlPtr<SDL_Texture> texture);
    // The assets the pictures are read from, for art drawn from other files.
    [[nodiscard]] const Resources& Assets() const { return _resources; }
    // Where problems with the pictures are reported.
    [[nodiscard]] Log& Logger() const { return _log; }

  private:
    SDL_Renderer* _renderer;
    Log& _log;
    const Resources& _resources;
    std::map<std::string, SdlPtr<SDL_Texture>, std::less<>> _textures;
};

}  // namespace galewright::platform::sdl
