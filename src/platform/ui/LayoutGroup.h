#pragma once

#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// Space kept free inside a layout's edges, in reference units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places its active children in a row, a column or a grid, from the top-left
// corner inside the padding, before every hit-test and draw.
class LayoutGroup : public Widget {
  public:
    enum class Kind { Horizontal, Vertical, Grid };

    explicit LayoutGroup(std::string name = {}, Kind layoutKind = Kind::Vertical)
        : Widget(std::move(name)), kind(layoutKind) {}

    // The family's name for bindings; each kind has its own prefab type.
    static constexpr std::string_view kTypeName = "LayoutGroup";
    [[nodiscard]] std::string_view TypeName() const override;
    void Layout() override;

    // Puts a child at a distance from this layout's left (axis 0) or top
    // (axis 1) edge with the given size along that axis; the child's anchors
    // move to that edge.
    static void SetChildAlongAxis(Widget& child, int axis, float position, float size);
    // The children that take part in the layout (the active ones).
    [[nodiscard]] std::vector<Widget*> LayoutChildren() const;

    Kind kind;
    Padding padding;
    // Gap between neighbours (x between columns, y between rows).
    Vec2 spacing;
    // For a grid: the size of every cell.
    Vec2 cellSize{100.0f, 100.0f};
    // For a grid: cells per row; 0 fits as many as the width allows.
    int columns = 0;
    // Children fill the layout across its axis (height of a row, width of a
    // column).
    bool expandCross = false;
    // The layout grows or shrinks along its axis to hold its children (for
    // the content of a scroll view).
    bool fitContent = false;
};

}  // namespace galewright::platform::ui
