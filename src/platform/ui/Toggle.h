#pragma once

#include "platform/HandlerList.h"
#include "platform/ui/Image.h"

namespace galewright::platform::ui {

class ToggleGroup;

// A box that is on or off; a click flips it. In a toggle group at most one
// toggle is on, and a click on the one that is on leaves it on unless the
// group allows switching every toggle off.
class Toggle : public Image {
  public:
    using Image::Image;
    ~Toggle() override;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "Toggle";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }
    [[nodiscard]] bool PassesDragToScroll() const override { return true; }
    [[nodiscard]] bool HandlesPointer() const override { return interactable; }
    [[nodiscard]] bool TakesFocus() const override { return interactable; }
    void PointerUp(Vec2 canvasPoint, bool inside) override;

    // Whether it is on.
    [[nodiscard]] bool IsOn() const { return _on; }
    // Switches it, telling the listeners and the group when it changes.
    void SetIsOn(bool on);
    // Switches it without telling anyone.
    void SetIsOnWithoutNotify(bool on) { _on = on; }
    // Joins a group (or leaves any group with nullptr); joining while on
    // switches the group's other toggles off.
    void SetGroup(ToggleGroup* group);
    // The group it belongs to, if any.
    [[nodiscard]] ToggleGroup* Group() const { return _group; }

    // Fired with the new state when it changes.
    HandlerList<bool>& ValueChanged() { return _changed; }

    bool interactable = true;
    // Colour of the mark drawn inside the box while it is on.
    Color checkColor{255, 255, 255, 255};

  private:
    friend class ToggleGroup;
    bool _on = false;
    ToggleGroup* _group = nullptr;
    HandlerList<bool> _changed;
};

}  // namespace galewright::platform::ui
