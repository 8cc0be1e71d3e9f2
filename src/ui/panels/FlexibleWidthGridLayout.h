#pragma once

#include "platform/ui/LayoutGroup.h"

namespace galewright::ui {

// A grid whose cells share the layout's width between a fixed number of
// columns (list cells that fit any screen), and whose height grows with its
// rows. Uses the layout group's padding (left, right, top), spacing and
// cell height.
class FlexibleWidthGridLayout final : public platform::ui::LayoutGroup {
  public:
    // The height of a grid without children.
    static constexpr float kEmptyHeight = 300.0f;

    explicit FlexibleWidthGridLayout(std::string name = {})
        : LayoutGroup(std::move(name), Kind::Grid) {
        columns = 1;
    }

    // Puts a flexible grid in the place of a grid layout made from a prefab:
    // same name, tag, placement, padding, spacing, cell height and columns,
    // the same children and the same place among its siblings. The old grid
    // is destroyed. A grid without a parent cannot be replaced (nothing).
    static FlexibleWidthGridLayout* Replace(platform::ui::LayoutGroup& authored);

    // Sizes the cells to the width and places the children in rows, then
    // sets the layout's height to hold them.
    void Layout() override;

    // The last child stretches to the right edge of the layout.
    bool LastItemFillsRowRemainder = false;
    // Cells are as tall as the whole layout rectangle.
    bool FillParentHeight = false;
};

}  // namespace galewright::ui
