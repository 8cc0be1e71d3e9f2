/*
 * Checks how JSON prefabs become widget trees under a UiRoot and how bad ones are refused. The
 * loader reads the text, builds named widgets beneath a given parent and returns a handle, from
 * which Bind fetches a widget by name and type. Failures arrive as PrefabError, whose text is
 * compared because it must lead an author to the right place in the file. One test also resizes
 * the root, since a page can carry a second arrangement for tall windows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"

namespace galewright::platform::ui {
namespace {

// One dialog with several kinds of widget, shared by the first two tests. The toggles name a group
// that is not their parent but a sibling of their list, so the loader has to find it by name
// elsewhere in the prefab.
constexpr const char* kDialog = R"({
  "type": "Image", "name": "NotificationDialog", "color": "#10203080",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "children": [
    {"type": "Label", "name": "TopBarText", "text": "<color=yellow>Warning</color>",
     "font": "BebasNeue", "fontSize": 40, "align": "Center", "valign": "Middle",
     "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "position": [0, -10], "size": [-40, 60]}},
    {"type": "Button", "name": "OkButton", "sprite": "Sprites/UI/Button", "tag": "DialogButton",
     "fill": {"method": "Horizontal", "origin": "Right", "amount": 0.5},
     "rect": {"position": [0, -200], "size": [160, 60]},
     "children": [{"type": "Label", "name": "Text", "text": "OK"}]},
    {"type": "ToggleGroup", "name": "Choices"},
    {"type": "VerticalLayout", "name": "List", "spacing": [0, 8], "padding": [1, 2, 3, 4],
     "children": [
       {"type": "Toggle", "name": "One", "group": "Choices", "isOn": true},
       {"type": "Toggle", "name": "Two", "group": "Choices"}]},
    {"type": "Slider", "name": "Volume", "min": 0, "max": 10, "value": 4, "wholeNumbers": true}
  ]
})";

TEST(PrefabLoaderTest, APrefabBecomesANamedSubtreeWithItsProperties) {
    UiRoot root;
    const auto dialog =
        PrefabLoader::InstantiateText("Prefabs/UI/NotificationDialog", kDialog, root.Dialogs());
    EXPECT_EQ(&dialog.Root(), root.Dialogs().Child(0));
    // The colour text is read as hexadecimal pairs with alpha last: 10, 20, 30 and 80 give 16, 32,
    // 48 and 128.
    EXPECT_EQ(dialog.Bind<Image>("NotificationDialog").color, (Color{16, 32, 48, 128}));

    auto& title = dialog.Bind<Label>("TopBarText");
    // The markup is taken out of the visible text: "<color=yellow>" becomes a property of a run.
    EXPECT_EQ(PlainText(title.Runs()), "Warning");
    EXPECT_EQ(title.Font(), "BebasNeue");
    EXPECT_EQ(title.FontSize(), 40.0f);
    EXPECT_EQ(title.horizontalAlign, HorizontalAlign::Center);
    // The anchors span the full width of 1280, so the size of -40 takes 40 off it and the centred
    // pivot leaves 20 on each side. Vertically the top edge hangs 10 below the canvas top at 720,
    // and the rectangle starts 60 lower, at 650, because y grows upwards.
    EXPECT_EQ(title.CanvasRect(), (Rect{20, 720 - 10 - 60, 1240, 60}));

    auto& ok = dialog.Bind<Button>("OkButton");
    EXPECT_EQ(ok.sprite, "Sprites/UI/Button");
    EXPECT_EQ(ok.fillOrigin, FillOrigin::Right);
    EXPECT_FLOAT_EQ(ok.FillAmount(), 0.5f);
    // A slash steps into a child, which picks out this "Text" by its parent.
    EXPECT_EQ(dialog.Bind<Label>("OkButton/Text").Text(), "OK");
    EXPECT_EQ(dialog.Root().FindAllByTag("DialogButton").size(), 1u);

    auto& list = dialog.Bind<LayoutGroup>("List");
    // The third of the four padding numbers is the top.
    EXPECT_EQ(list.padding.top, 3.0f);
    auto& two = dialog.Bind<Toggle>("Two");
    EXPECT_EQ(two.Group(), &dialog.Bind<ToggleGroup>("Choices"));
    // "One" starts switched on. Turning "Two" on must turn it off, which shows that both toggles
    // joined the same group and not just that the name was found.
    two.SetIsOn(true);
    EXPECT_FALSE(dialog.Bind<Toggle>("One").IsOn());
    EXPECT_FLOAT_EQ(dialog.Bind<Slider>("Volume").Value(), 4.0f);
}

TEST(PrefabLoaderTest, BindingAMissingOrMistypedWidgetNamesThePrefabAndTheWidget) {
    UiRoot root;
    const auto dialog =
        PrefabLoader::InstantiateText("Prefabs/UI/NotificationDialog", kDialog, root.Dialogs());
    // The two failures have different messages: a name that is not there, and a name that is there
    // with another type. Both tell which type was wanted.
    try {
        (void)dialog.Bind<Button>("XButton");
        FAIL() << "bound a widget that is not there";
    } catch (const PrefabError& e) {
        EXPECT_STREQ(e.what(),
                     "Prefabs/UI/NotificationDialog: has no widget \"XButton\" (wanted a Button)");
    }
    try {
        (void)dialog.Bind<Button>("TopBarText");
        FAIL() << "bound a label as a button";
    } catch (const PrefabError& e) {
        EXPECT_STREQ(e.what(),
                     "Prefabs/UI/NotificationDialog: widget \"TopBarText\" is a Label, not a "
                     "Button");
    }
}

TEST(PrefabLoaderTest, ErrorsNameTheFileThePlaceAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The place is a JSON pointer into the file, with children counted from 0; where two children
    // are wrong, the first is named. Values without a given limit use the default, so a slider
    // with just a max of 1 accepts 0 to 1. 1e400 is too big even for a double and fails as JSON,
    // while 1e300 parses but would overflow a float, so the range check must come before the
    // conversion. The huge column count is the largest 64-bit unsigned number, which must not wrap
    // into a small one.
    const Case cases[] = {
        {R"({"name": "A"})", "X.json: at /: expected a \"type\" text"},
        {R"({"type": "Image"})", "X.json: at /: expected a \"name\" text"},
        {R"({"type": "Panel", "name": "A"})", "X.json: at /type: expected a widget type"},
        {R"({"type": "Rect", "name": "A", "children": [{"type": "Label", "name": "B",
             "fontSize": "big"}]})",
         "X.json: at /children/0/fontSize: expected a number"},
        {R"({"type": "Rect", "name": "A", "children": [{}, {"type": "Rect", "name": "B",
             "rect": {"pivot": [0.5]}}]})",
         "X.json: at /children/0: expected a \"type\" text"},
        {R"({"type": "Rect", "name": "A", "children": [{"type": "Rect", "name": "B",
             "rect": {"pivot": [0.5]}}]})",
         "X.json: at /children/0/rect/pivot: expected an array of two numbers"},
        {R"({"type": "Image", "name": "A", "colour": "red"})",
         "X.json: at /colour: expected no \"colour\" in a Image"},
        {R"({"type": "Image", "name": "A", "color": "reddish"})",
         "X.json: at /color: expected a colour"},
        {R"({"type": "Image", "name": "A", "fill": {"method": "Diagonal"}})",
         "X.json: at /fill/method: expected one of Horizontal, None, Radial, Vertical"},
        {R"({"type": "Toggle", "name": "A", "group": "Nowhere"})",
         "X.json: at /group: expected the name of a ToggleGroup"},
        {R"({"type": "Slider", "name": "A", "max": 1, "value": 3})",
         "X.json: at /value: expected a number from 0 to 1"},
        {R"({"type": "Rect", "name": "A",)", "X.json: is not valid JSON"},
        {R"({"type": "Rect", "name": "A", "rect": {"scale": 1e400}})", "X.json: is not valid JSON"},
        // Numbers a float would turn into infinities, and others no screen survives.
        {R"({"type": "Rect", "name": "A", "rect": {"position": [1e300, 0]}})",
         "X.json: at /rect/position: expected an array of two numbers [x, y] from -100000 to "
         "100000"},
        {R"({"type": "Rect", "name": "A", "rect": {"size": [0, -1e39]}})",
         "X.json: at /rect/size: expected an array of two numbers"},
        {R"({"type": "Rect", "name": "A", "rect": {"scale": 1000}})",
         "X.json: at /rect/scale: expected a number from 0 to 100"},
        {R"({"type": "Label", "name": "A", "fontSize": 1e300})",
         "X.json: at /fontSize: expected a number from 1 to 1000"},
        {R"({"type": "Polyline", "name": "A", "points": [[0, 0], [0, 1e300]]})",
         "X.json: at /points/1: expected an array of two numbers [x, y] from -100000"},
        {R"({"type": "VerticalLayout", "name": "A", "padding": [1e300, 0, 0, 0]})",
         "X.json: at /padding: expected an array of four numbers"},
        {R"({"type": "GridLayout", "name": "A", "cellSize": [10, 10],
             "columns": 18446744073709551615})",
         "X.json: at /columns: expected a whole number from 0 to 1000"},
        {R"({"type": "Rect", "name": "A", "portrait": {"rect": {"rotation": 90}}})",
         "X.json: at /portrait/rect/rotation: expected no \"rotation\" in a portrait rect"},
        {R"({"type": "Rect", "name": "A", "portrait": {"fontSize": 30}})",
         "X.json: at /portrait/fontSize: expected no \"fontSize\" in a portrait arrangement"},
        {R"({"type": "VerticalLayout", "name": "A", "portrait": {"layout": "Round"}})",
         "X.json: at /portrait/layout: expected one of Grid, Horizontal, Vertical"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new root for each case, so the check for leftover children below concerns this prefab
        // alone.
        UiRoot root;
        try {
            (void)PrefabLoader::InstantiateText("X.json", c.json, root.Screen());
            ADD_FAILURE() << "accepted";
        } catch (const PrefabError& e) {
            // Finding the text at position 0 makes this a test of the beginning only, so the table
            // may leave out the end of a long message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // A refused prefab must leave nothing behind, even when the mistake lies in a child and
        // its parent had already been read.
        EXPECT_TRUE(root.Screen().Children().empty());
    }
}

// A page names what differs in a window taller than wide; the root turns it
// there and back as the window is resized, and what is added to a turned page
// comes turned.
TEST(PrefabLoaderTest, APortraitArrangementIsSwappedInAndOutAsTheWindowTurns) {
    constexpr const char* kPage = R"({
      "type": "Rect", "name": "Page", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "children": [
        {"type": "Label", "name": "Title", "fontSize": 40, "align": "Left",
         "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                  "position": [90, -50], "size": [600, 100]},
         "portrait": {"rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1]},
                      "fontSize": 64, "align": "Center"}},
        {"type": "HorizontalLayout", "name": "Row", "spacing": [10, 0],
         "portrait": {"layout": "Grid", "columns": 2, "cellSize": [300, 200]}},
        {"type": "ScrollView", "name": "List", "vertical": false, "portrait": {"vertical": true}}
      ]})";
    UiRoot root;
    const auto page = PrefabLoader::InstantiateText("Page", kPage, root.Screen());
    auto& title = page.Bind<Label>("Title");
    auto& row = page.Bind<LayoutGroup>("Row");
    auto& list = page.Bind<ScrollView>("List");
    // Run before the turn and again after turning back, so that a value the portrait arrangement
    // changed and did not restore is caught.
    const auto landscape = [&] {
        // The title hangs from the top left corner: 720 - 50 is its top edge, and its height of
        // 100 puts the lower edge at 570.
        EXPECT_EQ(title.CanvasRect(), (Rect{90, 720 - 50 - 100, 600, 100}));
        EXPECT_EQ(title.FontSize(), 40.0f);
        EXPECT_EQ(title.horizontalAlign, HorizontalAlign::Left);
        EXPECT_EQ(row.kind, LayoutGroup::Kind::Horizontal);
        EXPECT_EQ(row.spacing, (Vec2{10, 0}));
        EXPECT_FALSE(list.vertical);
    };
    root.Update();
    landscape();

    root.SetScreenSize({720, 1280});
    // The new size is given first and the update then lays the page out again; the canvas size and
    // the rectangles are read after both.
    root.Update();
    const Vec2 canvas = root.CanvasSize();
    // The position and size it did not name are the landscape ones.
    const Rect turned = title.CanvasRect();
    // The anchor and the pivot are now at the middle, while the position of 90 and the width of
    // 600 still apply. The left edge is therefore half the canvas plus 90, less half the width,
    // 300.
    EXPECT_NEAR(turned.x, canvas.x / 2 - 300 + 90, 0.01f);
    EXPECT_NEAR(turned.y, canvas.y - 150, 0.01f);
    EXPECT_NEAR(turned.width, 600, 0.01f);
    EXPECT_EQ(title.FontSize(), 64.0f);
    EXPECT_EQ(title.horizontalAlign, HorizontalAlign::Center);
    EXPECT_EQ(row.kind, LayoutGroup::Kind::Grid);
    EXPECT_EQ(row.columns, 2);
    // The portrait part gives no spacing, so the row keeps its own while its kind and columns
    // change.
    EXPECT_EQ(row.spacing, (Vec2{10, 0}));
    EXPECT_TRUE(list.vertical);
    // Built beneath the turned page with no update in between, so the large font must be in place
    // as soon as the loader returns.
    const auto later = PrefabLoader::InstantiateText("Page", kPage, page.Root());
    EXPECT_EQ(later.Bind<Label>("Title").FontSize(), 64.0f);

    root.SetScreenSize({1280, 720});
    root.Update();
    landscape();
    // The added page turns back along with the one that holds it.
    EXPECT_EQ(later.Bind<Label>("Title").FontSize(), 40.0f);
}

// A damaged file can nest far deeper than the stack that builds, draws and
// destroys the tree recursively allows.
TEST(PrefabLoaderTest, WidgetsNestAtMostThirtyTwoDeep) {
    // Gives depth rectangles inside each other and one leaf in the innermost, so depth + 1 levels
    // in all.
    const auto nested = [](int depth) {
        std::string json;
        for (int i = 0; i < depth; ++i) json += R"({"type": "Rect", "name": "N", "children": [)";
        json += R"({"type": "Rect", "name": "Leaf"})";
        for (int i = 0; i < depth; ++i) json += "]}";
        return json;
    };
    UiRoot root;
    // 31 rectangles and the leaf make 32 levels, exactly the limit.
    const auto deepest = PrefabLoader::InstantiateText("X.json", nested(31), root.Screen());
    EXPECT_NO_THROW((void)deepest.Bind<Widget>("Leaf"));
    std::string pointer;
    // The widget at level 33 is reached by 32 steps down from the root, so this is the first place
    // that is too deep.
    for (int i = 0; i < 32; ++i) pointer += "/children/0";
    // 32 is one level too many. 20000 must give the same message with the same place, which shows
    // that the loader stops at the limit instead of first descending to the bottom.
    for (const int depth : {32, 20000}) {
        try {
            (void)PrefabLoader::InstantiateText("X.json", nested(depth), root.Screen());
            ADD_FAILURE() << "built " << depth << " levels";
        } catch (const PrefabError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "X.json: at " + pointer + ": expected widgets nested at most 32 deep");
        }
    }
    // The one child is the page of 32 levels; the two refused ones added nothing.
    EXPECT_EQ(root.Screen().Children().size(), 1u);
}

TEST(PrefabLoaderTest, PrefabsAreLoadedByResourcePathAndAMissingOneIsNamed) {
    // Within the galewright namespace the name testing finds the project's own helpers, not those
    // of GoogleTest.
    testing::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "Prefabs" / "UI");
    // The temporary stream is closed at the end of the statement, so the prefab is complete on
    // disk before it is loaded.
    std::ofstream(assets.Path() / "Prefabs" / "UI" / "Row.json")
        << R"({"type": "Label", "name": "Row", "text": "Miami"})";
    Resources resources(assets.Path());
    PrefabLoader loader(resources);
    UiRoot root;
    // Loading the same path twice must give two separate widgets, not one that is moved or shared.
    for (int i = 0; i < 2; ++i) loader.Instantiate("Prefabs/UI/Row", root.Screen());
    ASSERT_EQ(root.Screen().Children().size(), 2u);
    // The cast to a reference throws if the widget is not a Label, so the type is checked along
    // with the text.
    EXPECT_EQ(dynamic_cast<Label&>(*root.Screen().Child(1)).Text(), "Miami");
    try {
        loader.Instantiate("Prefabs/UI/Nothing", root.Screen());
        ADD_FAILURE() << "made a missing prefab";
    } catch (const PrefabError& e) {
        // The path is given without an ending, and the message shows the file name that was looked
        // for, with ".json" added.
        EXPECT_STREQ(e.what(), "Prefabs/UI/Nothing.json: is missing or unreadable");
    }
}

}  // namespace
}  // namespace galewright::platform::ui
