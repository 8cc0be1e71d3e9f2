#pragma once

#include <SDL.h>

namespace galewright::view {

// Scaled copies of a sprite that may reach far past the window.
class SpriteBlit {
  public:
    // Copies the texture scaled into dst as SDL_RenderCopyF would, but only
    // the texels that land in the output (a window of outputSize pixels), so
    // that a sprite many times the window's size costs what its visible part
    // does.
    static void CopyClipped(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst,
                            SDL_Point outputSize);
    // The part of a width x height picture scaled into dst that lands in the
    // output, and where it goes, as CopyClipped copies it; false when none does.
    static bool VisiblePart(int width, int height, const SDL_FRect& dst, SDL_Point outputSize,
                            SDL_Rect* src, SDL_FRect* part);
};

}  // namespace galewright::view
