/*
 * Arranges active children by rewriting their anchors, sizes and positions, then optionally
 * resizes the layout itself. Layout walks the children in order and hands each one to
 * SetChildAlongAxis once per axis. The extent gathered on the way, padding included, is what the
 * final fitting step uses.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace galewright::platform::ui {

std::string_view LayoutGroup::TypeName() const {
    switch (kind) {
        case Kind::Horizontal:
            return "HorizontalLayout";
        case Kind::Vertical:
            return "VerticalLayout";
        case Kind::Grid:
            return "GridLayout";
    }
    return "VerticalLayout";
}

// Both anchors go to the same edge, so sizeDelta is the full size, and the position is that of the
// pivot. For position 10, size 100 and pivot 0.5, x becomes 60 and y becomes -60, as y points up.
void LayoutGroup::SetChildAlongAxis(Widget& child, int axis, float position, float size) {
    auto& t = child.Transform();
    if (axis == 0) {
        t.anchorMin.x = 0.0f;
        t.anchorMax.x = 0.0f;
        t.sizeDelta.x = size;
        t.anchoredPosition.x = position + size * t.pivot.x;
    } else {
        t.anchorMin.y = 1.0f;
        t.anchorMax.y = 1.0f;
        t.sizeDelta.y = size;
        t.anchoredPosition.y = -position - size * (1.0f - t.pivot.y);
    }
}

std::vector<Widget*> LayoutGroup::LayoutChildren() const {
    std::vector<Widget*> out;
    for (const auto& child : Children()) {
        if (child->ActiveSelf() && !child->Destroyed()) out.push_back(child.get());
    }
    return out;
}

void LayoutGroup::Layout() {
    const std::vector<Widget*> children = LayoutChildren();
    const Vec2 size = Size();
    const float innerWidth = size.x - padding.left - padding.right;
    const float innerHeight = size.y - padding.top - padding.bottom;
    float extent = 0.0f;  // along the layout's axis, padding included

    if (kind == Kind::Grid) {
        int perRow = columns;
        if (perRow <= 0) {
            // The last cell needs no gap after it, so one spacing is added to the width: 320 wide
            // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The lower bound of 1 avoids
            // dividing by zero.
            perRow = static_cast<int>(
                std::floor((innerWidth + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
        }
        // A layout narrower than one cell still gets one column, which also keeps the divisions
        // below valid.
        perRow = std::max(1, perRow);
        int rows = 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const int column = static_cast<int>(i) % perRow;
            const int row = static_cast<int>(i) / perRow;
            SetChildAlongAxis(*children[i], 0,
                              padding.left + static_cast<float>(column) * (cellSize.x + spacing.x),
                              cellSize.x);
            SetChildAlongAxis(*children[i], 1,
                              padding.top + static_cast<float>(row) * (cellSize.y + spacing.y),
                              cellSize.y);
            rows = row + 1;
        }
        // Without children rows stays 0 and only the padding counts.
        extent = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                 static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    } else {
        const int axis = kind == Kind::Horizontal ? 0 : 1;
        const int cross = 1 - axis;
        float position = axis == 0 ? padding.left : padding.top;
        for (std::size_t i = 0; i < children.size(); ++i) {
            Widget& child = *children[i];
            // Read before the anchors move, because moving them changes the size of a child that
            // stretches with its parent.
            const Vec2 childSize = child.Size();
            const float along = axis == 0 ? childSize.x : childSize.y;
            SetChildAlongAxis(child, axis, position, along);
            const float crossSize = expandCross ? (cross == 0 ? innerWidth : innerHeight)
                                                : (cross == 0 ? childSize.x : childSize.y);
            SetChildAlongAxis(child, cross, cross == 0 ? padding.left : padding.top, crossSize);
            position +=
                along + (i + 1 < children.size() ? (axis == 0 ? spacing.x : spacing.y) : 0.0f);
        }
        extent = position + (axis == 0 ? padding.right : padding.bottom);
    }

    if (fitContent) {
        if (kind == Kind::Horizontal) {
            auto& t = Transform();
            // The share of the width that comes from stretching with the parent is taken off, so
            // the resulting width equals extent.
            t.sizeDelta.x =
                extent - (t.anchorMax.x - t.anchorMin.x) * (Parent() ? Parent()->Size().x : 0.0f);
        } else {
            SetHeightKeepingAnchors(extent);
        }
    }
}

}  // namespace galewright::platform::ui
