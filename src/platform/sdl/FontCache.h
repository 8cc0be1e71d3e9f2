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

// The shipped fonts, opened on first use at each pixel size. A family name
// is a file under assets/Fonts: "Inter" is Fonts/Inter-Regular.otf,
// "Inter-Bold" is Fonts/Inter-Bold.otf, "BebasNeue" Fonts/BebasNeue-Regular.otf.
// An unknown family falls back to Inter (logged once) so a typo shows text.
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

  private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    [[nodiscard]] std::string FileOf(const std::string& family) const;

    Log& _log;
    const Resources& _resources;
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontDeleter>> _fonts;
    std::set<std::string> _reported;
};

}  // namespace galewright::platform::sdl
