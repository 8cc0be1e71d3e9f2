#pragma once

#include <SDL.h>

#include <cstdint>

namespace galewright::platform::sdl {

// Blending straight onto the 32-bit pixels a software renderer draws into
// (ARGB8888, or RGB888 whose top byte is unused), for what SDL's software
// renderer does slowly: a blended rectangle or a tinted picture costs it 6 to
// 12 ns a pixel, these loops a fraction of that. Every loop keeps to the
// target and to a clip rectangle.
class PixelBlend {
  public:
    // True when the loops can draw onto this surface.
    [[nodiscard]] static bool Drawable(const SDL_Surface* surface);

    // A premultiplied ARGB pixel laid over another: the sum of the first and
    // the second times what the first leaves uncovered.
    [[nodiscard]] static std::uint32_t Over(std::uint32_t premultiplied, std::uint32_t below) {
        return premultiplied + Scale(below, 255u - (premultiplied >> 24));
    }
    // Every channel of an ARGB pixel times f/255, rounded.
    [[nodiscard]] static std::uint32_t Scale(std::uint32_t pixel, std::uint32_t f) {
        std::uint32_t rb = (pixel & 0x00FF00FFu) * f + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        std::uint32_t ag = ((pixel >> 8) & 0x00FF00FFu) * f + 0x00800080u;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return rb | ag;
    }
    // The premultiplied ARGB value of a straight colour.
    [[nodiscard]] static std::uint32_t Premultiplied(SDL_Color color);

    // Lays a straight colour over the pixels of a rectangle (in whole
    // pixels), inside the clip, in the very colours SDL's blended fill gives.
    static void FillRect(SDL_Surface& target, const SDL_Rect& rect, SDL_Color color,
                         const SDL_Rect& clip);
    // Lays a picture of straight ARGB8888 pixels (a text's, white or in
    // colour) over the target at (x, y) unscaled, its colour times tint and
    // its alpha times tint's, inside the clip, as SDL's tinted blend does.
    static void CopyTinted(SDL_Surface& target, const SDL_Surface& picture, int x, int y,
                           SDL_Color tint, const SDL_Rect& clip);
};

}  // namespace galewright::platform::sdl
