#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/SdlApp.h"

namespace galewright::platform::sdl {

// Rendered text: each piece (a stretch of a label's line in one font and
// colour, a map name) becomes a white texture once and is tinted when drawn,
// so a label that does not change costs no font work. Pieces not drawn for
// a while are freed.
class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer) : _renderer(renderer) {}

    // The texture of a piece of text in a font (its size in *w, *h); null for
    // empty text or a font failure. Its white pixels in memory go to *pixels
    // when asked for, for drawing them on the CPU.
    [[nodiscard]] SDL_Texture* Get(TTF_Font* font, const std::string& text, int* w, int* h,
                                   const SDL_Surface** pixels = nullptr);
    // Frees what was not drawn in the last few hundred frames; call once a frame.
    void EndFrame();

  private:
    struct Entry {
        SdlPtr<SDL_Surface> pixels;
        SdlPtr<SDL_Texture> texture;
        int w = 0;
        int h = 0;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* _renderer;
    // Looked up by the text itself, without a copy of it.
    std::map<std::tuple<TTF_Font*, std::string>, Entry, std::less<>> _entries;
    std::uint64_t _frame = 0;
};

}  // namespace galewright::platform::sdl
