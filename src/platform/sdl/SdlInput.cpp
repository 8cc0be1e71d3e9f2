#include "platform/sdl/SdlInput.h"

namespace galewright::platform::sdl {

using input::Key;
using input::PointerEvent;
using input::PointerPhase;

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
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_F11:
            return Key::F11;
        default:
            return Key::Other;
    }
}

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
            return 3;
    }
}

}  // namespace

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
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            const SDL_FPoint at = ToPixels(static_cast<float>(event.wheel.mouseX),
                                           static_cast<float>(event.wheel.mouseY));
            listener.OnWheel({at.x, at.y, delta});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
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
            listener.OnKey(
                {KeyOf(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0});
            return true;
        case SDL_TEXTINPUT:
            listener.OnText({event.text.text});
            return true;
        default:
            return false;
    }
}

}  // namespace galewright::platform::sdl
