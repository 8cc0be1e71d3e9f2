/*
 * Checks where widgets end up, against numbers worked out by hand. Widgets are laid out in canvas
 * units with y up, while the window counts pixels with y down; UiRoot converts between the two
 * with a single scale. Plain rectangles are read straight after a change, but layout groups and
 * scroll views get a root.Update() before they are first measured. Later tests check that routines
 * stop along with the widget that hosts them, and that hit tests and children follow a turned
 * widget.
 */
#include <gtest/gtest.h>

#include "platform/Routines.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRoot.h"

namespace galewright::platform::ui {
namespace {

// FLOAT_EQ allows only a few rounding steps, so this suits results that come out almost exactly;
// the tests with shrink factors or rotation mostly use EXPECT_NEAR. A failure is reported at these
// lines, so callers in a loop add a trace that names the row.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

struct PlacementCase {
    const char* what;
    // The rows fill this by position: lower anchor, upper anchor, pivot, anchored position, size
    // delta. A new member in the middle of RectTransform would shift their values.
    RectTransform transform;
    Rect expected;  // canvas units, y up, on a 1280×720 canvas
};

TEST(WidgetLayoutTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    // In the top-right row the pivot lies at (1280 - 10, 720 - 10) = (1270, 710), and the box
    // reaches 100 left and 50 down from it, to (1170, 660). Between separate anchors the size
    // delta is added to the stretched span: 1280 - 20 = 1260 wide.
    const PlacementCase cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
         {590, 335, 100, 50}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
        {"top-right corner, pivot at its own top-right",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
         {1170, 660, 100, 50}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         {10, 10, 1260, 700}},
        {"bar along the bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}}, {0, 0, 1280, 80}},
        {"pivot off-centre moves the box, not the point",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}},
         {640, 310, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No window size is set, so the expected numbers rest on the 1280×720 canvas a new root
        // starts with.
        UiRoot root;
        Widget& w = root.Screen().Emplace<Widget>("w");
        w.Transform() = c.transform;
        ExpectRect(w.CanvasRect(), c.expected);
    }
}

TEST(WidgetLayoutTest, ChildrenFollowTheirParentsScaleAndPosition) {
    UiRoot root;
    Widget& parent = root.Screen().Emplace<Widget>("parent");
    parent.Transform().sizeDelta = {200, 100};
    parent.Transform().localScale = 2.0f;
    Widget& child = parent.Emplace<Widget>("child");
    // The child hangs from the parent's top-right corner at (840, 460). The parent's scale doubles
    // its 20 × 10 to 40 × 20, so its lower left corner is at (800, 440).
    child.Transform().anchorMin = child.Transform().anchorMax = {1, 1};
    child.Transform().pivot = {1, 1};
    child.Transform().sizeDelta = {20, 10};
    // The parent covers 440..840 × 260..460 once doubled around its centre.
    ExpectRect(child.CanvasRect(), {800, 440, 40, 20});

    // The position is given in canvas units, so it has to be taken back through the parent's
    // doubled frame. It is the pivot that lands there, and Frame().origin reports it.
    child.SetCanvasPosition({100, 100});
    EXPECT_FLOAT_EQ(child.Frame().origin.x, 100.0f);
    EXPECT_FLOAT_EQ(child.Frame().origin.y, 100.0f);
}

TEST(WidgetLayoutTest, TheReferenceLayoutScalesToFitTheWindow) {
    struct Case {
        Vec2 window;
        float scale;
        Vec2 canvas;
    };
    // The scale is the smaller of the two ratios of window to reference. For 1280×1440 the
    // reference is turned to 720×1280, and min(1280/720, 1440/1280) = 1.125. For 1280×2560 that
    // rule would give 1.78 and a canvas only 720 wide, so the smallest width takes over: 1280 /
    // 853.3 = 1.5.
    const Case cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},
        {{2560, 1440}, 2.0f, {1280, 720}},
        {{1920, 720}, 1.0f, {1920, 720}},  // wider: more map at the sides
        // Upright, the reference lies along the window: 1280 units down it.
        {{1280, 1440}, 1.125f, {1280 / 1.125f, 1280}},
        {{640, 720}, 0.5625f, {640 / 0.5625f, 1280}},
        // Phones held upright: never narrower than the smallest canvas.
        {{720, 1280},
         720 / UiRoot::kSmallestCanvas.x,
         {UiRoot::kSmallestCanvas.x, 1280 * UiRoot::kSmallestCanvas.x / 720}},
        {{1280, 2560}, 1280 / UiRoot::kSmallestCanvas.x, {UiRoot::kSmallestCanvas.x, 1706.6666f}},
    };
    for (const auto& c : cases) {
        UiRoot root;
        root.SetScreenSize(c.window);
        EXPECT_FLOAT_EQ(root.Scale(), c.scale);
        EXPECT_FLOAT_EQ(root.CanvasSize().x, c.canvas.x);
        EXPECT_FLOAT_EQ(root.CanvasSize().y, c.canvas.y);
    }
    UiRoot root;
    root.SetScreenSize({2560, 1440});
    // At scale 2 the point is 1440 - 1400 = 40 pixels above the lower edge, hence 20 units up.
    const Vec2 canvas = root.ScreenToCanvas({200, 1400});  // near the bottom-left
    EXPECT_FLOAT_EQ(canvas.x, 100.0f);
    EXPECT_FLOAT_EQ(canvas.y, 20.0f);
    // A window rectangle starts at its top edge: 50 units are 100 pixels, so it begins at 1440 -
    // 100 = 1340.
    ExpectRect(root.CanvasToScreen(Rect{0, 0, 100, 50}), {0, 1340, 200, 100});
}

TEST(WidgetLayoutTest, TheInterfaceScaleGrowsEveryWidgetAndLeavesLessCanvas) {
    struct Case {
        float asked;
        float scale;  // what the root keeps
        Vec2 canvas;  // of a 1280×720 window
    };
    // This window fits the reference at scale 1, so the interface scale is also the whole scale,
    // and the canvas is the window divided by it: 720 / 1.5 = 480.
    const Case cases[] = {
        {1.5f, 1.5f, {1280.0f / 1.5f, 480}},
        {0.75f, 0.75f, {1280.0f / 0.75f, 960}},
        {3.0f, 1.5f, {1280.0f / 1.5f, 480}},  // beyond the range: its end
        {0.1f, 0.75f, {1280.0f / 0.75f, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        UiRoot root;
        root.SetScreenSize({1280, 720});
        Widget& button = root.Screen().Emplace<Widget>("button");
        button.Transform().sizeDelta = {100, 40};
        // Set after the button was made, so the change has to reach widgets that already exist.
        root.SetInterfaceScale(c.asked);
        EXPECT_FLOAT_EQ(root.InterfaceScale(), c.scale);
        EXPECT_FLOAT_EQ(root.Scale(), c.scale);
        EXPECT_FLOAT_EQ(root.CanvasSize().x, c.canvas.x);
        EXPECT_FLOAT_EQ(root.CanvasSize().y, c.canvas.y);
        // The widget covers more (or fewer) window pixels by the same factor.
        EXPECT_FLOAT_EQ(root.CanvasToScreen(button.CanvasRect()).width, 100.0f * c.scale);
    }
    // Upright, a larger interface scale has only the room the canvas keeps.
    UiRoot upright;
    // The reference fits this window at scale 1, which would leave a canvas 720 units wide, so the
    // smallest width has already lowered the scale to 720 / 853.3 = 0.84.
    upright.SetScreenSize({720, 1280});
    const float fitted = upright.Scale();
    upright.SetInterfaceScale(UiRoot::kMaxInterfaceScale);
    EXPECT_FLOAT_EQ(upright.Scale(), fitted);
    EXPECT_FLOAT_EQ(upright.CanvasSize().x, UiRoot::kSmallestCanvas.x);
    // The factor applies to the plain fit of 1, before the limit for the smallest canvas: 1 × 0.75
    // is below 0.84 and holds in full. Applied to the limited scale it would give 0.63.
    upright.SetInterfaceScale(UiRoot::kMinInterfaceScale);
    EXPECT_FLOAT_EQ(upright.Scale(), UiRoot::kMinInterfaceScale);
}

TEST(WidgetLayoutTest, APanelThatFitsItsParentIsShrunkToItsSize) {
    struct Case {
        const char* what;
        Vec2 window;
        Vec2 size;
        Vec2 position;
        Rect expected;  // canvas units
    };
    // One factor serves both axes, the smaller of the two that make the panel fit: 720 / 900 = 0.8
    // turns 400 × 900 into 320 × 720. The position is not scaled, so the panel that slid out keeps
    // its centre at 640 + 1280 = 1920. The first row shows that a panel smaller than its parent is
    // not enlarged.
    const Case cases[] = {
        {"small enough: as authored", {1280, 720}, {400, 300}, {0, 0}, {440, 210, 400, 300}},
        {"too tall: shrunk around its centre",
         {1280, 720},
         {400, 900},
         {0, 0},
         {640 - 160, 0, 320, 720}},
        // The canvas is 853.3 × 1517 units there: the panel shrinks by 8/15.
        {"too wide in a portrait window",
         {720, 1280},
         {1600, 400},
         {0, 0},
         {0, 1280.0f * UiRoot::kSmallestCanvas.x / 720 / 2 - 400.0f * 8 / 15 / 2,
          UiRoot::kSmallestCanvas.x, 400.0f * 8 / 15}},
        {"slid out of view: shrunk, but left where it was put",
         {1280, 720},
         {400, 900},
         {1280, 0},
         {1280 + 640 - 160, 0, 320, 720}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiRoot root;
        root.SetScreenSize(c.window);
        Widget& panel = root.Screen().Emplace<Widget>("panel");
        panel.Transform().sizeDelta = c.size;
        panel.Transform().anchoredPosition = c.position;
        panel.Transform().fitInParent = true;
        Widget& corner = panel.Emplace<Widget>("corner");
        corner.Transform().anchorMin = corner.Transform().anchorMax = {1, 1};
        corner.Transform().pivot = {1, 1};
        corner.Transform().sizeDelta = {10, 10};
        const Rect r = panel.CanvasRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
        // Children shrink with it and keep their corner.
        const Rect k = corner.CanvasRect();
        // Compares the far edges, since the corner widget hangs by its own top-right pivot.
        EXPECT_NEAR(k.x + k.width, r.x + r.width, 1e-3);
        EXPECT_NEAR(k.y + k.height, r.y + r.height, 1e-3);
    }
}

TEST(WidgetLayoutTest, AStretchedPageKeepsItsSmallestSizeAndShrinksWholeInASmallerCanvas) {
    UiRoot root;
    root.SetScreenSize({1280, 720});
    Widget& page = root.Screen().Emplace<Widget>("page");
    page.Transform().anchorMin = {0, 0};
    page.Transform().anchorMax = {1, 1};
    page.Transform().sizeDelta = {0, 0};
    // The page normally follows the canvas through its anchors. The minimum takes over once the
    // canvas is smaller, and fitInParent then shrinks the oversized page back into view; without
    // the minimum the page would get narrower and its buttons would crowd together.
    page.Transform().minSize = {1280, 720};
    page.Transform().fitInParent = true;
    Widget& button = page.Emplace<Widget>("button");
    button.Transform().anchorMin = button.Transform().anchorMax = {1, 0};
    button.Transform().pivot = {1, 0};
    // Measured from the page's bottom-right corner: 1280 - 40 - 200 = 1040 for the left edge.
    button.Transform().anchoredPosition = {-40, 20};
    button.Transform().sizeDelta = {200, 60};
    // As authored at the reference size, and stretched in a wider window.
    ExpectRect(button.CanvasRect(), {1040, 20, 200, 60});
    // The scale is min(2560/1280, 1080/720) = 1.5, so the canvas is 1706.7 × 720. That is no
    // smaller than the minimum on either axis, and the page stretches without shrinking.
    root.SetScreenSize({2560, 1080});
    ExpectRect(page.CanvasRect(), {0, 0, 2560.0f / 1.5f, 720});
    // At 150 % the canvas is 853 × 480: the page is laid out at its smallest
    // size and shrunk as a whole, so the button keeps its place on it.
    root.SetScreenSize({1280, 720});
    root.SetInterfaceScale(1.5f);
    const Rect r = page.CanvasRect();
    EXPECT_NEAR(r.width, 1280.0f / 1.5f, 1e-3);
    EXPECT_NEAR(r.height, 480.0f, 1e-3);
    // Position and size shrink by the same 1.5: the left edge goes from 1040 to 693.3 and the
    // width from 200 to 133.3.
    const Rect b = button.CanvasRect();
    EXPECT_NEAR(b.x, 1040.0f / 1.5f, 1e-3);
    EXPECT_NEAR(b.width, 200.0f / 1.5f, 1e-3);
}

TEST(WidgetLayoutTest, AWidgetPlacedAtAWorldPositionSitsOnItsScreenPoint) {
    OrthographicCamera camera;
    camera.SetViewport({1280, 720});
    camera.SetPosition({10, 20});
    // The orthographic size is half the visible height, so 720 pixels show 18 units. The point
    // (12, 21) is 2 right of the camera and 1 above it: 80 pixels right of the window's centre and
    // 40 up, which is a smaller y in the window.
    camera.SetOrthographicSize(9.0f);  // 40 pixels per unit
    const Vec2 screen = camera.WorldToScreen({12, 21});
    EXPECT_FLOAT_EQ(screen.x, 640.0f + 80.0f);
    EXPECT_FLOAT_EQ(screen.y, 360.0f - 40.0f);
    const Vec2 back = camera.ScreenToWorld(screen);
    EXPECT_FLOAT_EQ(back.x, 12.0f);
    EXPECT_FLOAT_EQ(back.y, 21.0f);

    UiRoot root;
    root.SetScreenSize({2560, 1440});
    // Camera and root have to describe the same window, or the widget would land beside its point.
    // At this size a unit is 80 pixels and the root's scale is 2, so a mix-up of pixels and canvas
    // units would show.
    camera.SetViewport({2560, 1440});
    Widget& icon = root.Screen().Emplace<Widget>("icon");
    root.PlaceAtWorld(icon, camera, {12, 21});
    const Vec2 pixel = root.CanvasToScreen(icon.Frame().origin);
    EXPECT_NEAR(pixel.x, camera.WorldToScreen({12, 21}).x, 1e-3);
    EXPECT_NEAR(pixel.y, camera.WorldToScreen({12, 21}).y, 1e-3);
}

TEST(WidgetLayoutTest, LayoutGroupsStackTheirActiveChildrenFromTheTopLeft) {
    UiRoot root;
    auto& column = root.Screen().Emplace<LayoutGroup>("column", LayoutGroup::Kind::Vertical);
    column.Transform().anchorMin = {0, 1};
    column.Transform().anchorMax = {0, 1};
    column.Transform().pivot = {0, 1};
    // The height of 10 is only a placeholder: fitContent replaces it with the height of the
    // stacked items, 74 here. The width stays, and expandCross widens the items to 300 - 10 - 10 =
    // 280.
    column.Transform().sizeDelta = {300, 10};
    column.padding = {10, 10, 5, 5};
    column.spacing = {0, 4};
    column.expandCross = true;
    column.fitContent = true;
    for (const char* name : {"a", "hidden", "b"}) {
        auto& item = column.Emplace<Widget>(name);
        item.Transform().sizeDelta = {50, 30};
    }
    // A hidden child takes neither height nor spacing, so "b" follows "a" after a single gap of 4.
    column.FindByName("hidden")->SetActive(false);
    root.Update();
    ExpectRect(column.FindByName("a")->CanvasRect(), {10, 720 - 5 - 30, 280, 30});
    ExpectRect(column.FindByName("b")->CanvasRect(), {10, 720 - 5 - 30 - 4 - 30, 280, 30});
    EXPECT_FLOAT_EQ(column.Size().y, 5 + 30 + 4 + 30 + 5);

    auto& grid = root.Screen().Emplace<LayoutGroup>("grid", LayoutGroup::Kind::Grid);
    grid.Transform().anchorMin = grid.Transform().anchorMax = grid.Transform().pivot = {0, 1};
    grid.Transform().sizeDelta = {300, 300};
    grid.columns = 3;
    grid.cellSize = {100, 40};
    // The cells get no size of their own; the grid gives each one cellSize.
    for (int i = 0; i < 5; ++i) grid.Emplace<Widget>("cell");
    // Cells fill row by row: index 4 gives column 4 % 3 = 1 and row 4 / 3 = 1, so the left edge is
    // at 100 and the lower edge two rows of 40 below the top.
    root.Update();
    // The fifth cell is in the second column of the second row.
    ExpectRect(grid.Children()[4]->CanvasRect(), {100, 720 - 80, 100, 40});
}

TEST(WidgetLayoutTest, AScrollViewKeepsItsContentAgainstItsEdges) {
    UiRoot root;
    auto& view = root.Screen().Emplace<ScrollView>("view");
    view.Transform().sizeDelta = {200, 100};
    auto& content = view.Emplace<Widget>("content");
    content.Transform().anchorMin = content.Transform().anchorMax = {0, 1};
    content.Transform().pivot = {0, 1};
    // The content is 300 taller than the view, and that is all the way it can scroll.
    content.Transform().sizeDelta = {200, 400};
    root.Update();
    const float viewTop = view.CanvasRect().Max().y;
    EXPECT_FLOAT_EQ(content.CanvasRect().Max().y, viewTop);

    view.ScrollBy({0, -50});  // past the top: pulled back
    EXPECT_FLOAT_EQ(content.CanvasRect().Max().y, viewTop);
    // A positive y moves the content up and shows what lies further down. The limits hold at once,
    // without another Update.
    view.ScrollBy({0, 120});
    EXPECT_FLOAT_EQ(content.CanvasRect().Max().y, viewTop + 120);
    // 120 + 1000 is cut to the 300 available, where the vertical position reads 1.
    view.ScrollBy({0, 1000});  // past the bottom: its bottom meets the view's
    EXPECT_FLOAT_EQ(content.CanvasRect().y, view.CanvasRect().y);
    EXPECT_FLOAT_EQ(view.VerticalPosition(), 1.0f);
}

}  // namespace
}  // namespace galewright::platform::ui

namespace galewright::platform::ui {
namespace {

TEST(WidgetRoutineTest, ARoutineHostedByAWidgetEndsWhenItIsHiddenOrDestroyed) {
    RoutineRunner runner;
    UiRoot root;
    Widget& bubble = root.Screen().Emplace<Widget>("Bubble");
    Widget& panel = root.Screen().Emplace<Widget>("Panel");
    int bubbleSteps = 0;
    int panelSteps = 0;
    // Returning true asks for another step. Either routine would go on for 100 steps, so a count
    // of 1 means that its widget ended it.
    bubble.StartRoutine(runner, [&](float) { return ++bubbleSteps < 100; });
    panel.StartRoutine(runner, [&](float) { return ++panelSteps < 100; });
    runner.Tick(0.1f);
    bubble.SetActive(false);
    panel.Destroy();
    runner.Tick(0.1f);
    bubble.SetActive(true);  // hidden once is stopped for good
    runner.Tick(0.1f);
    EXPECT_EQ(bubbleSteps, 1);
    EXPECT_EQ(panelSteps, 1);
    // The stopped routines have also left the runner and are not merely skipped.
    EXPECT_EQ(runner.Count(), 0u);

    // Freed while a routine still runs: it ends with the widget.
    Widget& label = root.Screen().Emplace<Widget>("Label");
    // This one never ends by itself, and no Tick follows, so only the end of the widget can bring
    // the count down.
    label.StartRoutine(runner, [](float) { return true; });
    EXPECT_EQ(runner.Count(), 1u);
    label.Destroy();
    // Destroy comes first, and the update that follows is where the widget is freed.
    root.Update();
    EXPECT_EQ(runner.Count(), 0u);
}

}  // namespace
}  // namespace galewright::platform::ui

namespace galewright::platform::ui {
namespace {

TEST(WidgetRotationTest, ATurnedWidgetIsHitAlongItsTurnedShapeAndCarriesItsChildren) {
    UiRoot root;
    auto& bar = root.Screen().Emplace<Button>("Finger");
    bar.Transform().sizeDelta = {200, 20};
    bar.SetUpDirection({-1, 0});  // top to the left: turned a quarter anticlockwise
    EXPECT_NEAR(bar.Transform().rotation, 90.0f, 1e-4);
    // The bar is centred at (640, 360) and now stands upright, reaching 100 up and down but only
    // 10 to each side. A point 90 above is inside; one 90 to the right was inside before the turn
    // and no longer is.
    EXPECT_TRUE(UiRoot::InHitArea(bar, {640, 360 + 90}));
    EXPECT_FALSE(UiRoot::InHitArea(bar, {640 + 90, 360}));
    // CanvasRect is the upright box around the turned shape, so a quarter turn swaps width and
    // height. Hit tests cannot rely on it for other angles, where the box is larger than the
    // shape.
    const Rect bounds = bar.CanvasRect();
    EXPECT_NEAR(bounds.width, 20.0f, 1e-3);
    EXPECT_NEAR(bounds.height, 200.0f, 1e-3);

    // A child at the bar's right end ends up above the bar's pivot.
    auto& tip = bar.Emplace<Widget>("Tip");
    // The anchor is 100 along the bar from its centre. After the turn that way points up, to 360 +
    // 100 = 460.
    tip.Transform().anchorMin = tip.Transform().anchorMax = {1, 0.5f};
    EXPECT_NEAR(tip.Frame().origin.x, 640.0f, 1e-3);
    EXPECT_NEAR(tip.Frame().origin.y, 460.0f, 1e-3);
    // The canvas position has to be turned back into the bar's own directions before it is stored.
    tip.SetCanvasPosition({600, 360});
    EXPECT_NEAR(tip.Frame().origin.x, 600.0f, 1e-3);
    EXPECT_NEAR(tip.Frame().origin.y, 360.0f, 1e-3);
    // Frame().angle includes the parent's turn, so to read 0 the tip has to turn back by the bar's
    // quarter.
    tip.SetUpDirection({0, 1});  // upright on screen, whatever its parent does
    EXPECT_NEAR(tip.Frame().angle, 0.0f, 1e-5);
}

}  // namespace
}  // namespace galewright::platform::ui
