#pragma once

#include <SDL.h>

#include "platform/input/IInputListener.h"

namespace galewright::platform::sdl {

// Turns SDL's events into the game's input events. Positions come out in
// pixels of the drawable area, whatever the display's pixel density, so the
// widgets and the camera need not know about high-DPI windows.
class SdlInput {
  public:
    // window may be null (no display): positions are then taken as they come.
    explicit SdlInput(SDL_Window* window) : _window(window) {}

    // Hands the game's version of one SDL event to the listener; events the
    // game has no use for are dropped. Returns true when it was input.
    bool Translate(const SDL_Event& event, input::IInputListener& listener);

    // The game's key for an SDL key code.
    [[nodiscard]] static input::Key KeyOf(SDL_Keycode key);

  private:
    // Window coordinates to drawable pixels (they differ on high-DPI screens).
    [[nodiscard]] SDL_FPoint ToPixels(float x, float y) const;
    // The drawable area's size in pixels.
    [[nodiscard]] SDL_FPoint DrawableSize() const;

    SDL_Window* _window;
    SDL_FPoint _mouse{0.0f, 0.0f};
};

}  // namespace galewright::platform::sdl
