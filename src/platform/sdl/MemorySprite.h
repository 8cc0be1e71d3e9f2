#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace galewright::platform::sdl {

// A picture kept in memory with its colours premultiplied by alpha (32-bit
// ARGB), laid over an ARGB8888 surface by the game's own loops. On SDL's
// software renderer a scaled, blended or tinted copy costs several times a
// plain one per pixel, and the storm at close zoom covers the whole window
// with such a copy; these loops blend two channels at a time in one integer
// and touch only the pixels the sprite covers.
class MemorySprite {
  public:
    // The pixels of a 32-bit surface (any channel order), premultiplied and
    // tinted by a colour (straight white leaves them as they are).
    explicit MemorySprite(const SDL_Surface& surface, SDL_Color tint = {255, 255, 255, 255});

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    // Lays the sprite (or the texels of a part of it) over the surface's
    // pixels, scaled into dst and sampled between texels as SDL's linear
    // scale mode does, tinted (its alpha fading it), as far as it lands
    // inside the surface and the clip.
    void DrawSmooth(SDL_Surface& target, const SDL_FRect& dst,
                    SDL_Color tint = {255, 255, 255, 255}, const SDL_Rect* source = nullptr,
                    const SDL_Rect* clip = nullptr) const;

  private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint32_t> _pixels;
    // Scratch rows of the smooth copy, kept so that a frame allocates nothing.
    mutable std::vector<std::int32_t> _columns;
    mutable std::vector<std::uint32_t> _weights;
    mutable std::vector<std::uint32_t> _upper;
    mutable std::vector<std::uint32_t> _lower;
};

}  // namespace galewright::platform::sdl
