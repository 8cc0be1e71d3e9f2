#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace galewright::platform::sdl {

// Deleters so that every SDL handle is owned by a unique_ptr.
struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// SDL itself, its window and renderer: a resizable, high-DPI-aware window with
// an accelerated renderer, or SDL's software renderer where there is none.
// Offscreen, there is no window at all: SDL's software renderer draws into a
// picture in memory, which needs no display (screenshots on a server).
class SdlApp {
  public:
    enum class Output { Window, Offscreen };

    // Opens the window (or the offscreen picture); throws std::runtime_error
    // with SDL's reason on failure.
    SdlApp(const std::string& title, int width, int height, Output output = Output::Window);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // The window; null offscreen.
    [[nodiscard]] SDL_Window* Window() const { return _window.get(); }
    // What the game draws with.
    [[nodiscard]] SDL_Renderer* Renderer() const { return _renderer.get(); }
    // True when the renderer is SDL's software renderer.
    [[nodiscard]] bool Software() const { return _software; }
    // Size of the drawable area in pixels.
    [[nodiscard]] SDL_Point OutputSize() const;

  private:
    SdlPtr<SDL_Surface> _offscreen;
    SdlPtr<SDL_Window> _window;
    SdlPtr<SDL_Renderer> _renderer;
    bool _software = false;
};

}  // namespace galewright::platform::sdl
