#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace galewright::platform::sdl {

// Where a piece of text lies in the picture SDL_ttf renders of it.
// Glyphs that reach left of the pen or above the ascent widen the picture,
// so the pen does not start at its corner: it starts at (originX, baseline),
// in whole pixels, and travels `advance` pixels, fractions included, which
// is where the next piece of the same line starts.
struct TextExtent {
    float advance = 0.0f;
    int originX = 0;
    int baseline = 0;
    int width = 0;
    int height = 0;
};

// The shipped fonts, opened on first use at each pixel size. A family name
// is a file under assets/Fonts: "Inter" is Fonts/Inter-Regular.otf,
// "Inter-Bold" is Fonts/Inter-Bold.otf, "BebasNeue" Fonts/BebasNeue-Regular.otf.
// An unknown family falls back to Inter (logged once) so a typo shows text.
//
// Glyphs are hinted lightly (vertically only) and placed at fractions of a
// pixel: full hinting snaps each glyph to whole pixels but not the pen, so
// at small sizes the gaps between letters jump by a pixel ("Rave nous").
class FontCache {
  public:
    // Starts SDL_ttf; throws std::runtime_error when it cannot.
    FontCache(Log& log, const Resources& resources);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of a family at a pixel size; null only when no font file at
    // all can be opened.
    [[nodiscard]] TTF_Font* Get(const std::string& family, int pixelSize);

    // Where the pen starts and ends in the picture of a piece of UTF-8 text,
    // and the picture's size.
    [[nodiscard]] TextExtent Measure(TTF_Font* font, const std::string& text);
    // How far the pen travels over a piece of UTF-8 text, in pixels with
    // fractions, kerning included.
    [[nodiscard]] float Advance(TTF_Font* font, const std::string& text);

  private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;
    // The same face many times larger, whose whole-pixel widths are
    // fractions of the font's pixels, and the width of its space.
    struct Twin {
        FontPtr font;
        int space = 0;
    };
    using TextKey = std::pair<TTF_Font*, std::string>;

    [[nodiscard]] std::string FileOf(const std::string& family) const;
    // The twin of a font opened here; null for any other font.
    [[nodiscard]] Twin* TwinOf(TTF_Font* font);

    Log& _log;
    const Resources& _resources;
    std::map<std::pair<std::string, int>, FontPtr> _fonts;
    // The file and pixel size of every font handed out, and their twins.
    std::map<TTF_Font*, std::pair<std::string, int>> _opened;
    std::map<TTF_Font*, Twin> _twins;
    // Shaping is most of a label's layout: what was measured is kept, and
    // forgotten all at once when it grows large.
    std::map<TextKey, TextExtent> _extents;
    std::map<TextKey, float> _advances;
    std::set<std::string> _reported;
};

}  // namespace galewright::platform::sdl
