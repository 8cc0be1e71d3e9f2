/*
 * Checks how text with tags is cut into runs that each carry their own colour, size and indent,
 * and how colour words and hex digits are read. The parser gets the base colour and size from the
 * caller, and closing a tag goes back to what held before it.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace galewright::platform::ui {
namespace {

constexpr Color kWhite{255, 255, 255, 255};

TEST(RichTextTest, TagsBecomeStyledRunsAndUnknownTagsStayAsText) {
    struct Case {
        const char* text;
        const char* plain;  // what a player reads
        std::size_t runs;
    };
    // A newline makes a run of its own, hence 3 for "one\ntwo". A closing tag is dropped even when
    // its opening tag was shown as text or never came.
    const Case cases[] = {
        {"Landfall", "Landfall", 1},
        {"A <color=red>red</color> word", "A red word", 3},
        {"<b>bold</b>", "<b>bold</b>", 1},                      // not understood: shown
        {"<color=nonsense>x</color>", "<color=nonsense>x", 1},  // bad value: shown
        {"a < b > c", "a < b > c", 1},
        {"one\ntwo", "one\ntwo", 3},
        {"</color>stray", "stray", 1},
        {"<size=20>big <size=50%>half</size> back</size>", "big half back", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto runs = ParseRichText(c.text, kWhite, 24.0f);
        EXPECT_EQ(PlainText(runs), c.plain);
        EXPECT_EQ(runs.size(), c.runs);
    }
}

TEST(RichTextTest, ColoursSizesAndTheirClosingTagsNest) {
    // The five runs are a to e. Closing blue after b brings back the orange, not white; closing
    // the size after c brings back 24 while the orange still holds.
    const auto runs = ParseRichText(
        "<color=#FF800080><size=20>a<color=blue>b</color>c</size>d</color>e", kWhite, 24.0f);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].color, (Color{255, 128, 0, 128}));
    EXPECT_EQ(runs[0].size, 20.0f);
    EXPECT_EQ(runs[1].color, (Color{0, 0, 255, 255}));
    EXPECT_EQ(runs[2].color, runs[0].color);
    EXPECT_EQ(runs[3].size, 24.0f);
    EXPECT_EQ(runs[4].color, kWhite);
}

TEST(RichTextTest, AGoalLineHasABulletSpriteAndIndentedTextAtTheBaseSize) {
    // The 100% is taken of the base size 30, not of the 14 in force. Tags left open simply hold to
    // the end.
    const auto runs = ParseRichText(
        "<size=14><sprite name=BulletPoint><size=100%><indent=15%>Flood Miami", kWhite, 30.0f);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, TextRun::Kind::Sprite);
    EXPECT_EQ(runs[0].text, "BulletPoint");
    EXPECT_EQ(runs[0].size, 14.0f);
    EXPECT_EQ(runs[1].kind, TextRun::Kind::Text);
    EXPECT_EQ(runs[1].text, "Flood Miami");
    EXPECT_EQ(runs[1].size, 30.0f);
    // The indent stays a percentage in the run until a width is known: 15% of 400 is 60.
    EXPECT_EQ(runs[1].indent, (TagLength{15.0f, true}));
    EXPECT_FLOAT_EQ(runs[1].indent.Resolve(400.0f), 60.0f);
}

TEST(RichTextTest, ColourNamesAndHexDigitsAreRead) {
    EXPECT_EQ(ParseColor("#0a0B0c"), (Color{10, 11, 12, 255}));
    EXPECT_EQ(ParseColor("#0a0B0c40"), (Color{10, 11, 12, 64}));
    EXPECT_EQ(ParseColor("Yellow"), (Color{255, 255, 0, 255}));
    for (const char* bad : {"#12345", "#GG0000", "", "#", "ultraviolet"}) {
        EXPECT_FALSE(ParseColor(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace galewright::platform::ui
