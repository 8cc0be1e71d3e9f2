#pragma once

#include <vector>

#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

class Toggle;

// Keeps at most one of its toggles on. It is a widget so that prefabs can
// name it; the toggles need not be its children.
class ToggleGroup : public Widget {
  public:
    using Widget::Widget;
    ~ToggleGroup() override;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "ToggleGroup";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }

    // The toggle that is on, if any.
    [[nodiscard]] Toggle* ActiveToggle() const;
    // The toggles in the group, in the order they joined.
    [[nodiscard]] const std::vector<Toggle*>& Toggles() const { return _toggles; }

    // Whether a click may switch the last toggle that is on off.
    bool allowSwitchOff = false;

  private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Switches every other toggle off because one came on.
    void TurnedOn(Toggle& toggle);

    std::vector<Toggle*> _toggles;
};

}  // namespace galewright::platform::ui
