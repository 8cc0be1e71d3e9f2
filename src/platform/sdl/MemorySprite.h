#pragma once

#include <SDL.h>

#include <cstddef>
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
    // Lays the whole sprite as DrawSmooth does, pixel for pixel the same,
    // from a copy scaled to dst's whole-pixel size and tinted once, and kept
    // for the next draws at that size and tint: the HUD lays one small icon
    // at one size in one colour hundreds of times a frame. Each row of the
    // copy is laid only between its first and last pixel that shows. A size
    // over kLargestKept pixels is drawn by DrawSmooth.
    void DrawKept(SDL_Surface& target, const SDL_FRect& dst, SDL_Color tint = {255, 255, 255, 255},
                  const SDL_Rect* clip = nullptr) const;

    // The most pixels a kept scaled copy holds, and how many copies (sizes
    // and tints) are kept.
    static constexpr int kLargestKept = 128 * 128;
    static constexpr std::size_t kKeptSizes = 16;

  private:
    // The pixels of a row that show anything lie in [first, end).
    struct Span {
        int first = 0;
        int end = 0;
    };
    // The sprite scaled to a size, its texels mixed as DrawSmooth mixes them,
    // and tinted as DrawSmooth tints them, with each row's span.
    struct Scaled {
        int width = 0;
        int height = 0;
        SDL_Color tint{255, 255, 255, 255};
        std::uint64_t lastUsed = 0;
        std::vector<std::uint32_t> pixels;
        std::vector<Span> rows;
    };
    // The kept copy at a size and tint, made when there is none.
    const Scaled& ScaledTo(int width, int height, SDL_Color tint) const;
    // Sets a column's weight in the scratch row.
    void SetWeight(std::size_t column, std::uint32_t weight) const;

    int _width = 0;
    int _height = 0;
    std::vector<std::uint32_t> _pixels;
    // Each texel row's span.
    std::vector<Span> _rows;
    // Scratch rows of the smooth copy, kept so that a frame allocates nothing.
    mutable std::vector<std::int32_t> _columns;
    // Each column's weight of its second texel (0..256), once for each of
    // its pixel's four channels.
    mutable std::vector<std::uint16_t> _weights;
    mutable std::vector<std::uint32_t> _upper;
    mutable std::vector<std::uint32_t> _lower;
    // The scaled copies, the least lately drawn given up for a new size.
    mutable std::vector<Scaled> _kept;
    mutable std::uint64_t _draws = 0;
};

}  // namespace galewright::platform::sdl
