/*
 * Loads a PNG on first request and keeps its texture, or null after a failure, under the resource
 * path. Get and Put both pass the picture to KeepSprite, which may add an in-memory copy to a
 * second map. Sprite calls Get first, so asking for pixels also loads the picture.
 */
#include "platform/sdl/TextureCache.h"

#include <SDL_image.h>

namespace galewright::platform::sdl {

TextureCache::TextureCache(SDL_Renderer* renderer, Log& log, const Resources& resources)
    : _renderer(renderer), _log(log), _resources(resources) {}

SDL_Texture* TextureCache::Get(std::string_view resourcePath) {
    if (const auto it = _textures.find(resourcePath); it != _textures.end()) {
        return it->second.get();
    }
    SdlPtr<SDL_Texture> texture;
    const auto file = _resources.FileOf(resourcePath, ".png");
    SdlPtr<SDL_Surface> picture(file ? IMG_Load(file->c_str()) : nullptr);
    if (picture) texture.reset(SDL_CreateTextureFromSurface(_renderer, picture.get()));
    if (!texture) {
        // IMG_GetError returns SDL's own error text, so it also covers a loaded picture that could
        // not become a texture.
        _log.Warning("picture " + std::string(resourcePath) +
                     ".png: " + (file ? IMG_GetError() : "not a resource path"));
    } else {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        // Pictures are shown at other sizes than their own (the menu's world
        // backdrop, the tutorial's screens): smooth, not blocky.
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    // A failure is remembered too, so it is reported once and not retried
    // every frame.
    SDL_Texture* raw = texture.get();
    _textures.emplace(std::string(resourcePath), std::move(texture));
    if (raw) KeepSprite(resourcePath, picture.get());
    return raw;
}

void TextureCache::Put(std::string_view resourcePath, SdlPtr<SDL_Texture> texture,
                       const SDL_Surface* picture) {
    _textures.insert_or_assign(std::string(resourcePath), std::move(texture));
    // KeepSprite may keep nothing, and without this erase Sprite would go on returning the
    // replaced picture's pixels.
    _sprites.erase(std::string(resourcePath));
    KeepSprite(resourcePath, picture);
}

const MemorySprite* TextureCache::Sprite(std::string_view resourcePath) {
    if (Get(resourcePath) == nullptr) return nullptr;
    const auto it = _sprites.find(resourcePath);
    return it == _sprites.end() ? nullptr : it->second.get();
}

void TextureCache::KeepSprite(std::string_view resourcePath, const SDL_Surface* picture) {
    // The limit is on area, not on sides: 512 by 128 is 65536 pixels and is kept, 257 by 256 is
    // 65792 and is not.
    if (picture == nullptr || picture->format == nullptr || picture->format->BytesPerPixel != 4 ||
        picture->w * picture->h > kLargestSprite) {
        return;
    }
    _sprites.insert_or_assign(std::string(resourcePath), std::make_unique<MemorySprite>(*picture));
}

}  // namespace galewright::platform::sdl
