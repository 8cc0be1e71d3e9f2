/*
 * Renders a piece of text in white on its first request and returns the same texture afterwards,
 * keyed by font pointer and string. Get stamps the entry with the frame counter that EndFrame
 * advances, and EndFrame drops entries whose stamp is too old. The cache keeps ownership, so a
 * returned pointer may die in a later EndFrame.
 */
#include "platform/sdl/TextCache.h"

namespace galewright::platform::sdl {

namespace {
constexpr std::uint64_t kKeepFrames = 300;
}

SDL_Texture* TextCache::Get(TTF_Font* font, const std::string& text, int* w, int* h,
                            const SDL_Surface** pixels) {
    if (!font || text.empty()) return nullptr;
    auto it = _entries.find(std::tuple<TTF_Font*, const std::string&>(font, text));
    if (it == _entries.end()) {
        SdlPtr<SDL_Surface> surface(
            TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255}));
        // A failure stores nothing, so the next call tries again, and *w and *h stay untouched.
        if (!surface) return nullptr;
        Entry entry;
        entry.texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        // Upright text is copied pixel for pixel; a turned label is
        // resampled, smoothly rather than by dropping texels.
        SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        entry.w = surface->w;
        entry.h = surface->h;
        entry.pixels = std::move(surface);
        it = _entries.emplace(std::make_tuple(font, text), std::move(entry)).first;
    }
    it->second.lastUsed = _frame;
    *w = it->second.w;
    *h = it->second.h;
    if (pixels) *pixels = it->second.pixels.get();
    return it->second.texture.get();
}

void TextCache::EndFrame() {
    ++_frame;
    // An entry last used in frame 10 survives the sweep at 300 (age 290) and goes at 360 (age
    // 350).
    if (_frame % 60 != 0) return;
    std::erase_if(_entries,
                  [this](const auto& e) { return _frame - e.second.lastUsed > kKeepFrames; });
}

}  // namespace galewright::platform::sdl
