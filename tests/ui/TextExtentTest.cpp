// The text sizes the screens are laid out with, without fonts.
#include <gtest/gtest.h>

#include "ui/panels/TextExtent.h"

namespace galewright::ui {
namespace {

struct LinesCase {
    const char* text;
    float width;  // at font size 10, so six units a letter
    int lines;
};

class TextExtentLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextExtentLinesTest, WrapsAtSpacesAndNeverSplitsAWord) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(TextExtent::Lines(c.text, c.width, 10.0f), c.lines) << c.text << " in " << c.width;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextExtentLinesTest,
    ::testing::Values(LinesCase{"", 60.0f, 1},
                      // Ten letters fill a line of 60 exactly; an eleventh wraps.
                      LinesCase{"Pass Haiti", 60.0f, 1}, LinesCase{"Pass Haitis", 60.0f, 2},
                      // Make / 50,000 / people / prepare in / Puerto / Rico
                      LinesCase{"Make 50,000 people prepare in Puerto Rico", 60.0f, 6},
                      // A word longer than the line stays whole on a line of its own.
                      LinesCase{"Uncharacteristically long", 60.0f, 2},
                      LinesCase{"Make 50,000 people prepare in Puerto Rico", 1000.0f, 1}));

}  // namespace
}  // namespace galewright::ui
