#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <optional>

#include "platform/input/IInputListener.h"
#include "platform/sdl/SdlApp.h"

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
    // The game's button for an SDL controller button, if it uses that one.
    [[nodiscard]] static std::optional<input::PadButton> PadButtonOf(Uint8 button);

    // How far (of SDL's 32767) the stick leans before it holds its button,
    // and below which it lets go again, so that a stick resting near the
    // line does not flicker.
    static constexpr Sint16 kStickPress = 16000;
    static constexpr Sint16 kStickRelease = 11000;

    // The number of controllers open now.
    [[nodiscard]] std::size_t OpenControllers() const { return _controllers.size(); }

  private:
    // Window coordinates to drawable pixels (they differ on high-DPI screens).
    [[nodiscard]] SDL_FPoint ToPixels(float x, float y) const;
    // The drawable area's size in pixels.
    [[nodiscard]] SDL_FPoint DrawableSize() const;

    // Hands on the stick's lean along one axis as its two buttons.
    void StickAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value, input::IInputListener& listener);

    SDL_Window* _window;
    SDL_FPoint _mouse{0.0f, 0.0f};
    std::map<SDL_JoystickID, SdlPtr<SDL_GameController>> _controllers;
    // Which of each pad's stick buttons are held: left, right, up, down.
    std::map<SDL_JoystickID, std::array<bool, 4>> _sticks;
};

}  // namespace galewright::platform::sdl
