/*
 * Draws a frame into a surface in memory through a software renderer bound to it, then uploads the
 * surface to a streaming texture and copies that over the window renderer's target. Remake has to
 * succeed before Begin, Pixels or Finish, which use its objects unchecked.
 */
#include "view/MemoryLayer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace galewright::view {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("game layer: ") + what + ": " + SDL_GetError());
}

}  // namespace

bool MemoryLayer::Fits(SDL_Point size) const {
    // Clamped as in Remake, so a request for 0 by 0 matches the 1 by 1 picture made for it.
    return _picture && _picture->w == std::max(size.x, 1) && _picture->h == std::max(size.y, 1);
}

void MemoryLayer::Remake(SDL_Point size) {
    size = {std::max(size.x, 1), std::max(size.y, 1)};
    // The renderer goes before the picture it draws into.
    _renderer.reset();
    _texture.reset();
    _picture.reset(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!_picture) Fail("no picture");
    _renderer.reset(SDL_CreateSoftwareRenderer(_picture.get()));
    if (!_renderer) Fail("no renderer");
    _texture.reset(SDL_CreateTexture(_window, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     size.x, size.y));
    if (!_texture) Fail("no texture");
    // The copy replaces what the window holds, with no blending by the picture's alpha.
    SDL_SetTextureBlendMode(_texture.get(), SDL_BLENDMODE_NONE);
}

void MemoryLayer::Begin(SDL_Color clear) {
    SDL_SetRenderDrawColor(_renderer.get(), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer.get());
}

SDL_Surface& MemoryLayer::Pixels() {
    SDL_RenderFlush(_renderer.get());
    return *_picture;
}

void MemoryLayer::Finish() {
    // Draws still queued must reach the surface before its bytes are uploaded.
    SDL_RenderFlush(_renderer.get());
    SDL_UpdateTexture(_texture.get(), nullptr, _picture->pixels, _picture->pitch);
    SDL_RenderCopy(_window, _texture.get(), nullptr, nullptr);
}

}  // namespace galewright::view
