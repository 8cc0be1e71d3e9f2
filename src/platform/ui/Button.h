#pragma once

#include "platform/HandlerList.h"
#include "platform/ui/Image.h"

namespace galewright::platform::ui {

// An image that can be pressed: a click is a release inside the button of a
// pointer that went down on it. Screens also listen to the press and the
// release themselves (the turn buttons steer while held).
class Button : public Image {
  public:
    using Image::Image;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "Button";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }
    [[nodiscard]] bool PassesDragToScroll() const override { return true; }
    [[nodiscard]] bool HandlesPointer() const override { return _interactable; }
    [[nodiscard]] bool TakesFocus() const override { return _interactable; }
    void PointerDown(Vec2 canvasPoint) override;
    void PointerUp(Vec2 canvasPoint, bool inside) override;

    // Whether it reacts to pointers; a disabled button is drawn dimmed.
    [[nodiscard]] bool Interactable() const { return _interactable; }
    // Turns the button on or off; turning it off drops a press in progress.
    void SetInteractable(bool interactable);
    // True while a pointer holds it down.
    [[nodiscard]] bool Pressed() const { return _pressed; }
    // Clicks it as if a player had (when it is interactable).
    void Click();

    // Fired on a click.
    HandlerList<>& Clicked() { return _clicked; }
    // Fired when a pointer goes down on it.
    HandlerList<>& PressedDown() { return _down; }
    // Fired when that pointer is released, inside or not.
    HandlerList<>& Released() { return _up; }

  private:
    bool _interactable = true;
    bool _pressed = false;
    HandlerList<> _clicked;
    HandlerList<> _down;
    HandlerList<> _up;
};

}  // namespace galewright::platform::ui
