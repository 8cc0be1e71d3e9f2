/*
 * Checks two interface helpers against a small simulated screen: a grid that works out its cell
 * width from its own width, and fades that run over time for a host widget. The grid tests set the
 * layout's fields, run root.Update() and then read rectangles, because sizes and positions are
 * results of that pass. The fade tests start a fade, step time with Frame() or RunFor(), and read
 * the opacity, the position and the number of callbacks. Time moves in steps of a thirtieth of a
 * second, so values along the way are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/LayoutGroup.h"
#include "ui/UiFixture.h"
#include "ui/panels/FadeHelper.h"
#include "ui/panels/FlexibleWidthGridLayout.h"

namespace galewright::ui {
namespace {

using platform::ui::Rect;
using platform::ui::Vec2;
using platform::ui::Widget;

// Grid() only builds and sets up; a test changes further fields and then calls root.Update()
// before it reads a cell.
class GridTest : public ::testing::Test, protected testing::ScreenWorld {
  protected:
    // A grid 300 wide at the top-left of the screen with cells 40 tall.
    FlexibleWidthGridLayout& Grid(int children) {
        // Both anchors sit on one point, so sizeDelta is the grid's real size. The cell width
        // starts at 0 and is filled in by the layout.
        auto& grid = root.Screen().Emplace<FlexibleWidthGridLayout>("Grid");
        auto& t = grid.Transform();
        t.anchorMin = t.anchorMax = {0.0f, 1.0f};
        t.pivot = {0.0f, 1.0f};
        t.sizeDelta = {300.0f, 100.0f};
        grid.columns = 3;
        grid.cellSize = {0.0f, 40.0f};
        for (int i = 0; i < children; ++i) grid.Emplace<Widget>("Cell" + std::to_string(i));
        return grid;
    }
    // Where a child ended up, relative to the grid's top-left corner (y down).
    static Rect Cell(const FlexibleWidthGridLayout& grid, std::size_t i) {
        // Canvas y runs upwards, so the distance down is the grid's top edge minus the cell's top
        // edge. A cell touching the top gives 0, and one a 40-tall row below gives 40.
        const Rect g = grid.CanvasRect();
        const Rect c = grid.Child(i)->CanvasRect();
        return {c.x - g.x, g.y + g.height - (c.y + c.height), c.width, c.height};
    }
};

// 300 / 3 columns gives 100. Index 4 lands in column 4 % 3 = 1 and row 4 / 3 = 1, so at (100, 40),
// and two rows make the height 80.
TEST_F(GridTest, CellsShareTheWidthAndTheFifthSitsInColumnOneRowOne) {
    auto& grid = Grid(5);
    root.Update();
    EXPECT_FLOAT_EQ(grid.cellSize.x, 100.0f);
    EXPECT_EQ(Cell(grid, 4), (Rect{100.0f, 40.0f, 100.0f, 40.0f}));
    EXPECT_FLOAT_EQ(grid.Size().y, 2.0f * 40.0f);
}

// The fifth cell starts at 100 in its row and takes the remaining 200. Its neighbour keeps the
// shared width.
TEST_F(GridTest, TheLastItemCanFillTheRestOfItsRow) {
    auto& grid = Grid(5);
    grid.LastItemFillsRowRemainder = true;
    root.Update();
    EXPECT_FLOAT_EQ(Cell(grid, 4).width, 200.0f);
    EXPECT_FLOAT_EQ(Cell(grid, 3).width, 100.0f);
}

TEST_F(GridTest, PaddingAndSpacingComeOffTheCellWidth) {
    auto& grid = Grid(4);
    grid.padding = {10.0f, 20.0f, 5.0f, 0.0f};
    grid.spacing = {15.0f, 6.0f};
    root.Update();
    // (300 - 2 × 15 - 10 - 20) / 3
    EXPECT_FLOAT_EQ(grid.cellSize.x, 80.0f);
    // The fourth cell opens the second row: x is the left padding of 10, and y is the top padding
    // of 5 plus one cell of 40 and a gap of 6, so 51.
    EXPECT_EQ(Cell(grid, 3), (Rect{10.0f, 5.0f + 46.0f, 80.0f, 40.0f}));
    // The expected height counts gap, cell and top padding once for each row: 2 × 51 = 102.
    EXPECT_FLOAT_EQ(grid.Size().y, 2.0f * (6.0f + 40.0f + 5.0f));
}

TEST_F(GridTest, AnEmptyGridIs300TallAndZeroColumnsActAsOne) {
    auto& empty = Grid(0);
    root.Update();
    EXPECT_FLOAT_EQ(empty.Size().y, FlexibleWidthGridLayout::kEmptyHeight);

    // With one column the second cell drops to the next row and spans the full 300. Cell()
    // measures from its own grid, so the empty one still on the screen doesn't matter.
    auto& single = Grid(2);
    single.columns = 0;
    root.Update();
    EXPECT_FLOAT_EQ(Cell(single, 1).width, 300.0f);
    EXPECT_FLOAT_EQ(Cell(single, 1).y, 40.0f);
}

TEST_F(GridTest, CellsAsTallAsTheLayoutDoNotGrowItFrameByFrame) {
    auto& grid = Grid(3);
    grid.FillParentHeight = true;
    grid.spacing = {0.0f, 8.0f};
    // One pass wouldn't show growth. If the gap of 8 were fed back into the height that the cells
    // copy, the grid would get taller on each pass.
    for (int i = 0; i < 5; ++i) root.Update();
    EXPECT_FLOAT_EQ(grid.Size().y, 100.0f);
    EXPECT_FLOAT_EQ(Cell(grid, 2).height, 100.0f);
}

TEST_F(GridTest, AnAuthoredGridIsReplacedInPlaceWithItsChildren) {
    auto& before = root.Screen().Emplace<Widget>("Before");
    auto& authored = root.Screen().Emplace<platform::ui::LayoutGroup>(
        "List", platform::ui::LayoutGroup::Kind::Grid);
    authored.columns = 2;
    authored.spacing = {4.0f, 4.0f};
    authored.Emplace<Widget>("A");
    authored.Emplace<Widget>("B");
    auto& after = root.Screen().Emplace<Widget>("After");

    // The old grid leaves the layer here, so the checks below go through the returned pointer and
    // don't touch authored again.
    FlexibleWidthGridLayout* grid = FlexibleWidthGridLayout::Replace(authored);
    ASSERT_NE(grid, nullptr);
    root.Update();
    const auto& layer = root.Screen().Children();
    ASSERT_EQ(layer.size(), 3u);
    EXPECT_EQ(layer[0].get(), &before);
    EXPECT_EQ(layer[1].get(), grid);
    EXPECT_EQ(layer[2].get(), &after);
    EXPECT_EQ(grid->Name(), "List");
    EXPECT_EQ(grid->columns, 2);
    EXPECT_FLOAT_EQ(grid->spacing.x, 4.0f);
    ASSERT_EQ(grid->Children().size(), 2u);
    EXPECT_EQ(grid->Child(1)->Name(), "B");
}

class FadeTest : public ::testing::Test, protected testing::ScreenWorld {
  protected:
    FadeTest() : host(root.Screen().Emplace<Widget>("Host")), widget(host.Emplace<Widget>("W")) {}
    // Must stay declared before widget, which the constructor creates inside it: members are
    // initialised in the order of declaration.
    Widget& host;
    Widget& widget;
};

TEST_F(FadeTest, FadeOutKeepsTheWidgetOpaqueForTheDelayThenFadesThenCallsBack) {
    int calls = 0;
    FadeHelper::FadeCanvasDelay(ui, widget, host, 1.0f, 1.0f, [&](Widget& w) {
        EXPECT_EQ(&w, &widget);
        ++calls;
    });
    // Thirty frames make up the one second of delay. ASSERT stops at the first frame that dims too
    // early.
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        ASSERT_FLOAT_EQ(widget.Alpha(), 1.0f) << "frame " << frame;
    }
    RunFor(0.5);
    EXPECT_NEAR(widget.Alpha(), 0.5f, 0.05f);
    // 0.95 s into the fade it is nearly clear but not over; the next 0.1 s passes the end and
    // brings the single callback.
    RunFor(0.45);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(widget.Alpha(), 0.1f);
    RunFor(0.1);
    EXPECT_EQ(calls, 1);
    RunFor(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(FadeTest, GroupFadeInRisesThenWaitsThenCallsBack) {
    int calls = 0;
    // The rise takes 1 s and the wait after it 0.5 s, so the callback is still due at 1.4 s and
    // has come by 1.6 s.
    FadeHelper::FadeInGroup(ui, widget, host, 0.5f, 1.0f, [&] { ++calls; });
    EXPECT_FLOAT_EQ(widget.GroupAlpha(), 0.0f);  // the first step runs at once
    RunFor(0.5);
    EXPECT_NEAR(widget.GroupAlpha(), 0.5f, 0.001f);
    RunFor(0.5);
    EXPECT_GT(widget.GroupAlpha(), 0.95f);
    RunFor(0.4);
    EXPECT_EQ(calls, 0);
    RunFor(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(FadeTest, FloatRisesHalfTheOffsetHalfWayAndStaysOnItsMapPoint) {
    const Vec2 world{2.0f, 1.0f};
    // Worked out afresh on each call, so after the camera moves it gives the point's new place on
    // the canvas.
    auto base = [&] {
        return root.ScreenToCanvas(camera.WorldToScreen(world));
    };
    int calls = 0;
    FadeHelper::FadeFloatText(ui, widget, host, world, 20.0f, 1.0f, [&](Widget&) { ++calls; });
    EXPECT_EQ(widget.Frame().origin, base());
    RunFor(0.5);
    EXPECT_NEAR(widget.Frame().origin.y - base().y, 10.0f, 0.01f);
    // The camera pans: the widget keeps to its world point.
    camera.SetPosition({-3.0f, 0.5f});
    Frame();
    EXPECT_NEAR(widget.Frame().origin.x, base().x, 0.01f);
    // One more frame has passed since half way, adding a thirtieth of the 20 units of rise.
    EXPECT_NEAR(widget.Frame().origin.y - base().y, 10.0f + 20.0f / 30.0f, 0.01f);
    RunFor(0.55);
    EXPECT_EQ(calls, 1);
}

TEST_F(FadeTest, AFadeEndsWithItsHostWithoutCallingBack) {
    int calls = 0;
    // Without a delay the fade is already under way when its host goes. Afterwards no routine may
    // be left running.
    FadeHelper::FadeCanvasDelay(ui, widget, host, 0.0f, 0.5f, [&](Widget&) { ++calls; });
    Frame();
    host.Destroy();
    RunFor(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(routines.Count(), 0u);

    // Nor does a fade start on a hidden host.
    auto& hidden = root.Screen().Emplace<Widget>("Hidden");
    hidden.SetActive(false);
    FadeHelper::FadeInGroup(ui, hidden, hidden, 0.0f, 0.1f, [&] { ++calls; });
    RunFor(0.5);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace galewright::ui
