/*
 * Checks the text field on its own and inside a UiRoot. The table of edits passes text and keys
 * straight to a new field for each row, then compares the text and the caret, which count letters
 * and not bytes. The focus test goes through the root instead: clicks choose the field that
 * receives typed text, and the device's textInput flag follows the focus. The last test builds a
 * field from prefab text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/IDevice.h"
#include "platform/Subscription.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiRoot.h"

namespace galewright::platform::ui {
namespace {

using input::Key;
using input::KeyEvent;

// Two-byte and three-byte letters, so that every step is checked against
// letters rather than bytes.
constexpr const char* kE = "\xC3\xA9";         // e with an acute accent
constexpr const char* kEuro = "\xE2\x82\xAC";  // the euro sign

// Calls the field directly, not through the root, so the table needs no focus.
void Press(TextField& field, Key key) {
    field.Key(KeyEvent{key, true, false});
}

struct Edit {
    const char* what;
    // 0 means no limit, as the first row shows with its four letters.
    std::size_t maxLength;
    std::vector<std::string> typed;  // a piece of text, or "<" ">" "^" "$" "#" for a key
    std::string text;
    // Counted in letters before the caret: a euro sign and an "x" give 2, although they take four
    // bytes.
    std::size_t caret;
};

TEST(TextFieldTest, TypingEditingAndTheLimitCountLetters) {
    const std::string e = kE;
    const std::string euro = kEuro;
    // For the insertion row, "ac" leaves the caret at 2, Left moves it to 1, and the two new
    // letters go in there, so it ends at 3. A piece that is too long is cut, not refused: with a
    // limit of 2 and "a" left in the field, the last row keeps only the "c" of its piece.
    const std::vector<Edit> edits = {
        {"typing appends", 0, {"Ga", "le"}, "Gale", 4},
        {"the limit drops extra letters", 3, {"Gale", "w"}, "Gal", 3},
        {"a multi-byte letter counts one", 3, {"a" + e + euro + "b"}, "a" + e + euro, 3},
        {"backspace removes a whole letter", 0, {"a" + euro, "#"}, "a", 1},
        {"backspace after moving left", 0, {e + "b", "<", "#"}, "b", 0},
        {"insertion in the middle", 0, {"ac", "<", e + "b"}, "a" + e + "bc", 3},
        {"home and end", 0, {"bc", "^", "a", "$", "d"}, "abcd", 4},
        {"right stops at the end", 0, {euro, "^", ">", ">", "x"}, euro + "x", 2},
        {"left and backspace stop at the start", 0, {"a", "<", "<", "#", "z"}, "za", 1},
        {"a freed letter can be typed again", 2, {"ab", "#", "c" + e}, "ac", 2},
    };
    for (const Edit& edit : edits) {
        TextField field;
        field.maxLength = edit.maxLength;
        // A step equal to one of the marks is a key press, so a row cannot type that character by
        // itself.
        for (const std::string& step : edit.typed) {
            if (step == "<")
                Press(field, Key::Left);
            else if (step == ">")
                Press(field, Key::Right);
            else if (step == "^")
                Press(field, Key::Home);
            else if (step == "$")
                Press(field, Key::End);
            else if (step == "#")
                Press(field, Key::Backspace);
            else
                field.Type(step);
        }
        EXPECT_EQ(field.Text(), edit.text) << edit.what;
        EXPECT_EQ(field.Caret(), edit.caret) << edit.what;
    }
}

class TextFieldFocusTest : public ::testing::Test {
  protected:
    TextFieldFocusTest() {
        root.SetDevice(&device);
        auto& t = field.Transform();
        // With anchors and pivot at the bottom left, the position below is the field's lower left
        // corner. It covers 100..400 × 100..160 on the canvas, so a click at (150, 120) hits it
        // and one at (900, 600) does not.
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {100, 100};
        t.sizeDelta = {300, 60};
    }
    // The root takes pointers in window pixels, so the canvas point is converted first. Down and
    // up fall on the same spot, which makes it a click and not a drag.
    void Click(Vec2 canvas) {
        const Vec2 p = root.CanvasToScreen(canvas);
        root.OnPointer({input::PointerPhase::Down, 1, p.x, p.y, 0, true});
        root.OnPointer({input::PointerPhase::Up, 1, p.x, p.y, 0, true});
    }

    // The order matters: the root holds a pointer to the device, which therefore has to outlive
    // it, and the field is a reference to a widget that the root owns.
    NullDevice device;
    UiRoot root;
    TextField& field = root.Screen().Emplace<TextField>("Name");
};

TEST_F(TextFieldFocusTest, AClickFocusesAClickElsewhereOrEnterLeavesAndEnterSubmits) {
    root.OnText({"x"});
    EXPECT_EQ(field.Text(), "") << "text reaches no field without focus";
    Click({150, 120});
    EXPECT_TRUE(field.Focused());
    EXPECT_TRUE(device.textInput);
    root.OnText({"Ada"});
    EXPECT_TRUE(root.OnKey({Key::W, true, false})) << "typing must not steer";
    Click({900, 600});
    EXPECT_FALSE(field.Focused());
    EXPECT_FALSE(device.textInput);

    std::vector<std::string> submitted;
    const Subscription sub =
        field.Submitted().Add([&](const std::string& t) { submitted.push_back(t); });
    // Leaving the field by a click kept its text, so focusing it again and pressing Enter submits
    // the "Ada" typed before.
    Click({150, 120});
    root.OnKey({Key::Enter, true, false});
    EXPECT_EQ(submitted, std::vector<std::string>{"Ada"});
    EXPECT_FALSE(field.Focused());
    EXPECT_FALSE(device.textInput);
    EXPECT_EQ(root.FocusedField(), nullptr);
}

TEST(TextFieldPrefabTest, APrefabFieldTakesItsLimit) {
    UiRoot root;
    const auto prefab = PrefabLoader::InstantiateText(
        "Prefabs/UI/NameEntry", R"({"type": "TextField", "name": "Name", "maxLength": 2})",
        root.Screen());
    auto& field = prefab.Bind<TextField>("Name");
    field.Type("abc");
    EXPECT_EQ(field.Text(), "ab");
}

}  // namespace
}  // namespace galewright::platform::ui
