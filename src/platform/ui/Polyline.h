#pragma once

#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// A line through points given in the widget's local space (around its
// pivot, reference units): the links between buttons of a tree of choices.
class Polyline : public Widget {
  public:
    using Widget::Widget;

    // The type as prefabs write it.
    static constexpr std::string_view kTypeName = "Polyline";
    [[nodiscard]] std::string_view TypeName() const override { return kTypeName; }

    std::vector<Vec2> points;
    Color color;
    // Width of the line in reference units.
    float thickness = 4.0f;
};

}  // namespace galewright::platform::ui
