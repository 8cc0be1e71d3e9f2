#include "platform/sdl/SdlApp.h"

#include <stdexcept>

namespace galewright::platform::sdl {

SdlApp::SdlApp(const std::string& title, int width, int height, Output output) {
    if (output == Output::Offscreen) {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
        }
        _offscreen.reset(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (_offscreen) _renderer.reset(SDL_CreateSoftwareRenderer(_offscreen.get()));
        if (!_renderer) {
            const std::string reason = SDL_GetError();
            _offscreen.reset();
            SDL_Quit();
            throw std::runtime_error("cannot create an offscreen renderer: " + reason);
        }
        _software = true;
        SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Fingers arrive as touch events; a mouse must not pretend to be one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_window) {
        const std::string reason = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open the game window: " + reason);
    }
    _renderer.reset(SDL_CreateRenderer(_window.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!_renderer) {
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
        _software = true;
    }
    if (!_renderer) {
        const std::string reason = SDL_GetError();
        _window.reset();
        SDL_Quit();
        throw std::runtime_error("cannot create a renderer: " + reason);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) == 0) {
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
}

SdlApp::~SdlApp() {
    _renderer.reset();
    _window.reset();
    _offscreen.reset();
    SDL_Quit();
}

SDL_Point SdlApp::OutputSize() const {
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(_renderer.get(), &size.x, &size.y);
    return size;
}

}  // namespace galewright::platform::sdl
