#pragma once

#include <string_view>

#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// A scene's input event system: the one the scene's layout brings is tagged
// "EventSystem". Layouts written to run on their own bring one too, so a scene
// built from several of them can end up with more than one; the start-up
// services remove every one but the tagged one. It draws nothing and takes no
// pointer.
class EventSystem final : public Widget {
  public:
    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "EventSystem";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace galewright::platform::ui
