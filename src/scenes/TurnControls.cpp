#include "scenes/TurnControls.h"

#include "platform/PointerButton.h"
#include "platform/input/KeyState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace galewright::scenes {

using platform::input::Key;
using platform::input::PadButton;

TurnControls::TurnControls(platform::PointerButton& turnLeft, platform::PointerButton& turnRight)
    : _left{turnLeft}, _right{turnRight} {}

void TurnControls::BindWidgets(platform::ui::Button* left, platform::ui::Button* right,
                               platform::ui::Image* leftFill, platform::ui::Image* rightFill) {
    _left.fill = leftFill;
    _right.fill = rightFill;
    const auto bind = [this](platform::ui::Button* widget, Side& side) {
        if (!widget) return;
        // Held, not clicked: a key that clicks it would steer for no time at all.
        widget->SetFocusable(false);
        _subscriptions.Add(widget->PressedDown().Add([&side] { SetHeld(side, true, true); }));
        _subscriptions.Add(widget->Released().Add([&side] { SetHeld(side, true, false); }));
    };
    bind(left, _left);
    bind(right, _right);
}

void TurnControls::SetHeld(Side& side, bool widget, bool held) {
    const bool before = side.Held();
    (widget ? side.widgetHeld : side.keyHeld) = held;
    const bool after = side.Held();
    // The button reports a press when the first input takes it and a release
    // when the last one lets go, as one finger would.
    if (!before && after) side.button.PointerDown();
    if (before && !after) side.button.PointerUp();
}

void TurnControls::Frame(const platform::input::KeyState& keys) {
    SetHeld(_left, false,
            keys.Held(Key::Left) || keys.Held(Key::A) || keys.Held(PadButton::LeftShoulder) ||
                keys.Held(PadButton::StickLeft));
    SetHeld(_right, false,
            keys.Held(Key::Right) || keys.Held(Key::D) || keys.Held(PadButton::RightShoulder) ||
                keys.Held(PadButton::StickRight));
    for (Side* side : {&_left, &_right}) {
        if (side->fill) side->fill->SetFillAmount(side->button.FillAmount());
    }
}

}  // namespace galewright::scenes
