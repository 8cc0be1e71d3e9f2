/*
 * Turns SDL events into calls on an input listener, one event at a time through Translate. Mouse
 * and finger positions are both brought to drawable pixels, though they start from different
 * units. Controllers are opened when SDL announces them and kept by instance id, the same id that
 * later button, axis and removal events carry. The left stick is turned into four on/off
 * directions, whose held state is remembered per pad so that only changes are reported.
 */
#include "platform/sdl/SdlInput.h"

namespace galewright::platform::sdl {

using input::Key;
using input::PadButton;
using input::PointerEvent;
using input::PointerPhase;

// Goes by keycode, so letters follow the player's keyboard layout and not the key's position. Keys
// without an entry still reach the listener, as Key::Other.
Key SdlInput::KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the back button of a phone
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_a:
            return Key::A;
        case SDLK_d:
            return Key::D;
        case SDLK_f:
            return Key::F;
        case SDLK_s:
            return Key::S;
        case SDLK_w:
            return Key::W;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PLUS:
        // On many layouts plus is Shift and the equals key, so the bare key counts as well.
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_F11:
            return Key::F11;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return Key::Other;
    }
}

// An empty result makes Translate report the event as not handled.
std::optional<PadButton> SdlInput::PadButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

void SdlInput::StickAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value,
                         input::IInputListener& listener) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    // Each pad has four held flags: left, right, up, down. The x axis uses the pair from 0 and the
    // y axis the pair from 2, where negative values mean up.
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // SDL's y grows downwards.
    const std::size_t low = horizontal ? 0 : 2;
    const PadButton buttons[] = {horizontal ? PadButton::StickLeft : PadButton::StickUp,
                                 horizontal ? PadButton::StickRight : PadButton::StickDown};
    auto& held = _sticks[pad];
    for (std::size_t side = 0; side < 2; ++side) {
        // The lean towards each side is positive in that direction: at -20000 on the x axis, left
        // leans 20000 and right -20000. Working in int matters at -32768, whose opposite does not
        // fit a Sint16.
        const int lean = side == 0 ? -static_cast<int>(value) : static_cast<int>(value);
        bool& on = held[low + side];
        // A held direction is measured against the release limit and a free one against the press
        // limit. With release below press, a stick trembling around one value does not switch on
        // and off repeatedly.
        const bool now = on ? lean > kStickRelease : lean > kStickPress;
        // Axis events come in a stream, and the listener hears only of changes. A jump from full
        // left to full right sends two: left released, then right pressed.
        if (now == on) continue;
        on = now;
        listener.OnPad({static_cast<std::int32_t>(pad), buttons[side], now});
    }
}

// The renderer's output in pixels, or the window's size in window units while it has no renderer.
// Without a window it is 0 by 0.
SDL_FPoint SdlInput::DrawableSize() const {
    int w = 0;
    int h = 0;
    if (SDL_Renderer* renderer = _window ? SDL_GetRenderer(_window) : nullptr) {
        SDL_GetRendererOutputSize(renderer, &w, &h);
    } else if (_window) {
        SDL_GetWindowSize(_window, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Mouse events come in window units, which are coarser than pixels on a high-DPI display. In an
// 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 100). The position is returned
// unchanged when there is no usable size, which also avoids dividing by zero.
SDL_FPoint SdlInput::ToPixels(float x, float y) const {
    if (!_window) return {x, y};
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    const SDL_FPoint drawable = DrawableSize();
    if (w <= 0 || h <= 0 || drawable.x <= 0.0f) return {x, y};
    return {x * drawable.x / static_cast<float>(w), y * drawable.y / static_cast<float>(h)};
}

namespace {

int ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Extra buttons, such as the side ones, all share number 3.
            return 3;
    }
}

}  // namespace

// Returns true when the event was dealt with, which does not always mean the listener was called:
// a small stick movement or a pad that is already open also counts.
bool SdlInput::Translate(const SDL_Event& event, input::IInputListener& listener) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive again as finger events; the copies SDL makes for
            // mouse-only programs would count every finger twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            _mouse =
                ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            const auto phase =
                event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
            listener.OnPointer(PointerEvent{phase, input::kMousePointer, _mouse.x, _mouse.y,
                                            ButtonOf(event.button.button), false});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            _mouse =
                ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            listener.OnPointer(PointerEvent{PointerPhase::Move, input::kMousePointer, _mouse.x,
                                            _mouse.y, 0, false});
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float delta = event.wheel.preciseY;
            // Flipped means the system has reversed the scrolling direction; negating gives the
            // same sign for the same wheel movement under either setting.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            const SDL_FPoint at = ToPixels(static_cast<float>(event.wheel.mouseX),
                                           static_cast<float>(event.wheel.mouseY));
            listener.OnWheel({at.x, at.y, delta});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions are fractions of the window, so they are multiplied by the drawable
            // size and skip ToPixels: 0.5 across a width of 1600 is pixel 800.
            const SDL_FPoint size = DrawableSize();
            const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            listener.OnPointer(
                PointerEvent{phase, static_cast<std::int64_t>(event.tfinger.fingerId),
                             event.tfinger.x * size.x, event.tfinger.y * size.y, 0, true});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats from a held key are passed on as well, marked as such, so the listener can
            // tell them from a fresh press.
            listener.OnKey({KeyOf(event.key.keysym.sym), event.type == SDL_KEYDOWN,
                            event.key.repeat != 0, (event.key.keysym.mod & KMOD_SHIFT) != 0});
            return true;
        case SDL_CONTROLLERDEVICEADDED: {
            // The event names the device by its index; its buttons come with
            // the id it gets once open.
            SdlPtr<SDL_GameController> controller(SDL_GameControllerOpen(event.cdevice.which));
            if (!controller) return false;
            const SDL_JoystickID id =
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
            // Opening an open controller only raises SDL's reference count. The local handle
            // lowers it again on return, and the stored one stays open.
            if (_controllers.contains(id)) return true;
            _controllers.emplace(id, std::move(controller));
            listener.OnPadDevice({static_cast<std::int32_t>(id), true});
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // On removal this field holds the instance id, unlike the index on arrival, so it
            // matches the maps' keys directly.
            const SDL_JoystickID id = event.cdevice.which;
            _controllers.erase(id);
            // Forgotten so that a stale direction cannot linger. No releases are sent for
            // directions still held; the device event below is the listener's only sign.
            _sticks.erase(id);
            listener.OnPadDevice({static_cast<std::int32_t>(id), false});
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = PadButtonOf(event.cbutton.button);
            if (!button) return false;
            listener.OnPad({static_cast<std::int32_t>(event.cbutton.which), *button,
                            event.type == SDL_CONTROLLERBUTTONDOWN});
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            StickAxis(event.caxis.which, event.caxis.axis, event.caxis.value, listener);
            return true;
        case SDL_TEXTINPUT:
            // Typed text comes as UTF-8, apart from the key events, and only while SDL's text
            // input is on.
            listener.OnText({event.text.text});
            return true;
        default:
            return false;
    }
}

}  // namespace galewright::platform::sdl
