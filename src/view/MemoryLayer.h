#pragma once

#include <SDL.h>

#include "platform/sdl/SdlApp.h"

namespace galewright::view {

// The game's layer (the map, the weather and the storm) put together in a
// picture in memory and handed to the window in one plain copy. Through SDL's
// software renderer every blended or scaled copy costs several times a plain
// one per pixel; here the game's own loops may lay the large sprites straight
// onto the pixels (MemorySprite), while everything else is drawn by a
// software renderer of the picture's own, as before.
class MemoryLayer {
  public:
    // A layer for frames drawn through the given (window's) renderer; it has
    // no picture until it is made at a size.
    explicit MemoryLayer(SDL_Renderer* window) : _window(window) {}

    // True when the picture is of this size.
    [[nodiscard]] bool Fits(SDL_Point size) const;
    // Makes the picture, and the renderer that draws into it, at a new size;
    // textures of the old renderer must be gone first.
    void Remake(SDL_Point size);
    // Starts a frame: the picture filled with a colour.
    void Begin(SDL_Color clear);
    // The renderer that draws into the picture (null before it is made).
    [[nodiscard]] SDL_Renderer* Renderer() const { return _renderer.get(); }
    // The picture's pixels, once what the renderer holds is drawn.
    [[nodiscard]] SDL_Surface& Pixels();
    // Copies the picture onto the window's renderer.
    void Finish();

  private:
    SDL_Renderer* _window;
    platform::sdl::SdlPtr<SDL_Surface> _picture;
    platform::sdl::SdlPtr<SDL_Renderer> _renderer;
    platform::sdl::SdlPtr<SDL_Texture> _texture;
};

}  // namespace galewright::view
