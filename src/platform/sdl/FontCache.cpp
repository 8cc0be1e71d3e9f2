#include "platform/sdl/FontCache.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace galewright::platform::sdl {

namespace {

// How many times larger the twin that measures advances is: its whole
// pixels are sixteenths of the font's.
constexpr int kMagnification = 16;
// How many measurements are kept before they are all forgotten.
constexpr std::size_t kRemembered = 4096;

// The code points of UTF-8 text; a broken byte reads as itself, which the
// fonts show as a missing glyph, as SDL_ttf does.
std::vector<Uint32> CodePoints(const std::string& text) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        if (lead < 0xC0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(lead);
            ++i;
            continue;
        }
        Uint32 c = lead & (0xFFu >> (length + 1));
        for (int k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

int WidthOf(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// How far right of the picture's left edge SDL_ttf starts the pen: as far as
// the first glyph's ink reaches left of it.
int OriginOf(TTF_Font* font, const std::vector<Uint32>& codePoints) {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (codePoints.empty() ||
        TTF_GlyphMetrics32(font, codePoints.front(), &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return 0;
    }
    return std::max(0, -minX);
}

// The pen's travel in whole pixels. A picture is as wide as the farther of
// the last ink and the pen's end; a space more puts the pen's end beyond any
// ink that overhangs, so less the space it is the travel, kerning included.
int TravelOf(TTF_Font* font, const std::string& text, int space) {
    return WidthOf(font, text + ' ') - OriginOf(font, CodePoints(text)) - space;
}

TTF_Font* Open(const std::string& file, int pixelSize) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    return font;
}

}  // namespace

FontCache::FontCache(Log& log, const Resources& resources) : _log(log), _resources(resources) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    }
}

FontCache::~FontCache() {
    _twins.clear();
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
    FontPtr font(Open(file, pixelSize));
    if (!font) {
        if (_reported.insert(family).second) {
            _log.Error("cannot open font " + file + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_Font* raw = font.get();
    _fonts.emplace(key, std::move(font));
    _opened.emplace(raw, std::make_pair(std::move(file), pixelSize));
    return raw;
}

FontCache::Twin* FontCache::TwinOf(TTF_Font* font) {
    if (const auto it = _twins.find(font); it != _twins.end()) return &it->second;
    const auto opened = _opened.find(font);
    if (opened == _opened.end()) return nullptr;
    const auto& [file, pixelSize] = opened->second;
    FontPtr twin(Open(file, pixelSize * kMagnification));
    if (!twin) return nullptr;
    const int space = WidthOf(twin.get(), " ");
    return &_twins.emplace(font, Twin{std::move(twin), space}).first->second;
}

float FontCache::Advance(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return 0.0f;
    TextKey key(font, text);
    if (const auto it = _advances.find(key); it != _advances.end()) return it->second;
    if (_advances.size() >= kRemembered) _advances.clear();
    // Lightly hinted glyphs keep the face's own advances, which grow in
    // step with the size: the twin measures them sixteen times finer.
    float advance = 0.0f;
    if (Twin* twin = TwinOf(font)) {
        advance = static_cast<float>(TravelOf(twin->font.get(), text, twin->space)) /
                  static_cast<float>(kMagnification);
    } else {
        advance = static_cast<float>(TravelOf(font, text, WidthOf(font, " ")));
    }
    _advances.emplace(std::move(key), advance);
    return advance;
}

TextExtent FontCache::Measure(TTF_Font* font, const std::string& text) {
    if (!font || text.empty()) return {};
    TextKey key(font, text);
    if (const auto it = _extents.find(key); it != _extents.end()) return it->second;
    if (_extents.size() >= kRemembered) _extents.clear();
    TextExtent extent;
    if (TTF_SizeUTF8(font, text.c_str(), &extent.width, &extent.height) != 0) return {};
    const std::vector<Uint32> codePoints = CodePoints(text);
    extent.originX = OriginOf(font, codePoints);
    // SDL_ttf moves the baseline down by as much as any glyph rises above
    // the ascent, so that nothing of it is cut off.
    int top = TTF_FontAscent(font);
    for (const Uint32 c : codePoints) {
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0) {
            top = std::max(top, maxY);
        }
    }
    extent.baseline = top;
    extent.advance = Advance(font, text);
    _extents.emplace(std::move(key), extent);
    return extent;
}

}  // namespace galewright::platform::sdl
