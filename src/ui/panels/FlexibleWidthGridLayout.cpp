#include "ui/panels/FlexibleWidthGridLayout.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace galewright::ui {

FlexibleWidthGridLayout* FlexibleWidthGridLayout::Replace(LayoutGroup& authored) {
    Widget* parent = authored.Parent();
    if (!parent) return nullptr;
    auto& grid = parent->Emplace<FlexibleWidthGridLayout>(authored.Name());
    grid.SetTag(authored.Tag());
    grid.Transform() = authored.Transform();
    grid.SetActive(authored.ActiveSelf());
    grid.SetAlpha(authored.Alpha());
    grid.SetGroupAlpha(authored.GroupAlpha());
    grid.padding = authored.padding;
    grid.spacing = authored.spacing;
    grid.cellSize = authored.cellSize;
    grid.columns = authored.columns;
    grid.expandCross = authored.expandCross;
    grid.fitContent = authored.fitContent;

    std::vector<Widget*> children;
    for (const auto& child : authored.Children()) children.push_back(child.get());
    for (Widget* child : children) child->MoveTo(grid);

    // The new grid was added last; the siblings that followed the old one
    // move behind it, so the draw order stays as authored.
    std::vector<Widget*> after;
    bool found = false;
    for (const auto& sibling : parent->Children()) {
        if (sibling.get() == &grid) break;
        if (found) after.push_back(sibling.get());
        if (sibling.get() == &authored) found = true;
    }
    for (Widget* sibling : after) sibling->MoveTo(*parent);
    authored.Destroy();
    return &grid;
}

void FlexibleWidthGridLayout::Layout() {
    const std::vector<Widget*> children = LayoutChildren();
    float height = kEmptyHeight;
    if (!children.empty()) {
        const platform::ui::Vec2 size = Size();
        const float w = size.x;
        // Zero columns would divide by zero: such a grid lays out as one column.
        const int c = std::max(1, columns);
        const auto cf = static_cast<float>(c);
        cellSize.x = w / cf - spacing.x / cf * (cf - 1.0f) - padding.left / cf - padding.right / cf;
        if (FillParentHeight) cellSize.y = size.y;
        int row = 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const int index = static_cast<int>(i);
            const int column = index % c;
            row = index / c;
            const float x = spacing.x * static_cast<float>(column) +
                            cellSize.x * static_cast<float>(column) + padding.left;
            if (LastItemFillsRowRemainder && i + 1 == children.size()) cellSize.x = w - x;
            SetChildAlongAxis(*children[i], 0, x, cellSize.x);
            const float y = spacing.y * static_cast<float>(row) +
                            cellSize.y * static_cast<float>(row) + padding.top;
            SetChildAlongAxis(*children[i], 1, y, cellSize.y);
        }
        height = static_cast<float>(row + 1) * (spacing.y + cellSize.y + padding.top);
        // Cells as tall as the layout would make the layout taller on every
        // pass (spacing and padding are added each time): it keeps its height.
        if (FillParentHeight) return;
    }
    SetHeightKeepingAnchors(height);
}

}  // namespace galewright::ui
