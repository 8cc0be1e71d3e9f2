#include "platform/sdl/FontCache.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace galewright::platform::sdl {

FontCache::FontCache(Log& log, const Resources& resources) : _log(log), _resources(resources) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    }
}

FontCache::~FontCache() {
    _fonts.clear();
    TTF_Quit();
}

std::string FontCache::FileOf(const std::string& family) const {
    for (const std::string& name : {family, family + "-Regular"}) {
        if (const auto file = _resources.FileOf("Fonts/" + name, ".otf")) {
            if (std::filesystem::exists(*file)) return file->string();
        }
    }
    return {};
}

TTF_Font* FontCache::Get(const std::string& family, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(family, pixelSize);
    if (const auto it = _fonts.find(key); it != _fonts.end()) return it->second.get();
    std::string file = FileOf(family);
    if (file.empty()) {
        if (_reported.insert(family).second) {
            _log.Warning("font \"" + family + "\" is not in Fonts/: using Inter");
        }
        if (family != "Inter") return Get("Inter", pixelSize);
        return nullptr;
    }
    std::unique_ptr<TTF_Font, FontDeleter> font(TTF_OpenFont(file.c_str(), pixelSize));
    if (!font) {
        if (_reported.insert(family).second) {
            _log.Error("cannot open font " + file + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_Font* raw = font.get();
    _fonts.emplace(key, std::move(font));
    return raw;
}

}  // namespace galewright::platform::sdl
