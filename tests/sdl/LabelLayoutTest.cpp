#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/LabelLayout.h"
#include "testing/TestSupport.h"

namespace galewright::platform::sdl {
namespace {

class LabelLayoutTest : public ::testing::Test {
  protected:
    LabelLayoutTest() { log.SetEchoToStderr(false); }

    std::vector<PlacedPiece> Lay(ui::Label& label, float width, float height = 400.0f) {
        return LabelLayout::Layout(label, 1.0f, width, height, fonts);
    }
    static std::vector<const PlacedPiece*> Words(const std::vector<PlacedPiece>& pieces) {
        std::vector<const PlacedPiece*> out;
        for (const auto& p : pieces) {
            if (p.text.front() != ' ') out.push_back(&p);
        }
        return out;
    }

    Log log;
    Resources resources{testing::AssetsFolder()};
    FontCache fonts{log, resources};
};

TEST_F(LabelLayoutTest, LongTextWrapsAtSpacesAndEveryLineStaysInsideTheBox) {
    ui::Label label;
    label.SetFontSize(20.0f);
    label.SetText("The storm turns north over warm water and gathers strength");
    const auto pieces = Lay(label, 160.0f);
    std::set<float> lineTops;
    for (const PlacedPiece* word : Words(pieces)) {
        EXPECT_LE(word->x + word->width, 160.0f + 0.5f) << word->text;
        lineTops.insert(word->y);
    }
    EXPECT_GE(lineTops.size(), 3u);
    // No line starts with the space that was broken at.
    for (const float top : lineTops) {
        const auto first = std::find_if(pieces.begin(), pieces.end(),
                                        [top](const PlacedPiece& p) { return p.y == top; });
        ASSERT_NE(first, pieces.end());
        EXPECT_NE(first->text.front(), ' ') << first->text;
    }

    label.wrap = false;
    std::set<float> single;
    for (const PlacedPiece* word : Words(Lay(label, 160.0f))) single.insert(word->y);
    EXPECT_EQ(single.size(), 1u);
}

TEST_F(LabelLayoutTest, AnIndentMovesTheLinesAfterItAndAlignmentShiftsEachLine) {
    ui::Label label;
    label.SetFontSize(20.0f);
    label.SetText("<sprite name=BulletPoint><indent=15%>Flood three cities in Florida");
    const auto pieces = Lay(label, 200.0f);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front().font, nullptr);  // the bullet
    EXPECT_FLOAT_EQ(pieces.front().x, 0.0f);
    const auto words = Words(pieces);
    ASSERT_GT(words.size(), 2u);
    // Every wrapped line starts at the indent, under the first word.
    for (const PlacedPiece* word : words) {
        if (word->font) {
            EXPECT_GE(word->x, 30.0f) << word->text;
        }
    }
    EXPECT_FLOAT_EQ(words[1]->x, 30.0f);

    ui::Label centred;
    centred.SetFontSize(20.0f);
    centred.horizontalAlign = ui::HorizontalAlign::Center;
    centred.verticalAlign = ui::VerticalAlign::Bottom;
    centred.SetText("Landfall");
    const auto one = Lay(centred, 300.0f, 100.0f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].x + one[0].width / 2.0f, 150.0f, 1.0f);
    EXPECT_GT(one[0].y, 50.0f);
    EXPECT_LE(one[0].y + one[0].height, 100.0f + 1.0f);
}

// A line may start between pixels (an indent in per cent, a centred line,
// a box of odd size at a scale), but its pieces do not: a picture of glyphs
// copied between pixels is resampled, which drops or doubles columns of the
// glyphs and speckles small text.
TEST_F(LabelLayoutTest, EveryPieceLandsOnAWholePixel) {
    ui::Label label;
    label.SetFont("Inter-Bold");
    label.SetFontSize(12.0f);
    label.horizontalAlign = ui::HorizontalAlign::Center;
    label.verticalAlign = ui::VerticalAlign::Middle;
    label.SetText(
        "<sprite name=BulletPoint><indent=7%>Make <color=#FFD54A>50,000</color> people prepare "
        "in Puerto Rico");
    const auto pieces = LabelLayout::Layout(label, 0.79f, 173.3f, 41.7f, fonts);
    ASSERT_GE(pieces.size(), 4u);
    for (const PlacedPiece& piece : pieces) {
        EXPECT_EQ(piece.x, std::round(piece.x)) << piece.text;
        EXPECT_EQ(piece.y, std::round(piece.y)) << piece.text;
    }
}

}  // namespace
}  // namespace galewright::platform::sdl
