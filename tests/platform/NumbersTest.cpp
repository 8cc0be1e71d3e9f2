/*
 * Checks number reading and writing by running one table of texts through the default functions
 * and their portable twins and expecting equal answers. A text that is not wholly a number gives
 * an empty optional, so refusals are compared in the same way as values. Writing is then tested
 * against reading, by turning values into text and back.
 */
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace galewright::platform {
namespace {

// Both forms must give the same answers: the browser build reads every
// number of the game's files and command line with the portable one.
struct ReadCase {
    // The general form takes exponents and "inf", which the fixed form refuses, hence two expected
    // answers for one text.
    const char* text;
    std::optional<double> general;
    std::optional<double> fixed;
};

const ReadCase kReadCases[] = {
    {"1.5", 1.5, 1.5},
    {"-2", -2.0, -2.0},
    {"0.25", 0.25, 0.25},
    {".5", 0.5, 0.5},
    {"2e3", 2000.0, std::nullopt},
    {"1E-2", 0.01, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"+1", std::nullopt, std::nullopt},
    {" 1", std::nullopt, std::nullopt},
    {"1 ", std::nullopt, std::nullopt},
    {"1.5x", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
    {"1e999", std::nullopt, std::nullopt},
    {"abc", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {"inf", std::numeric_limits<double>::infinity(), std::nullopt},
};

TEST(NumbersTest, BothFormsReadTheSameNumbers) {
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ReadDouble(c.text), c.general);
        EXPECT_EQ(portable::ReadDouble(c.text), c.general);
        EXPECT_EQ(ReadFixedDouble(c.text), c.fixed);
        EXPECT_EQ(portable::ReadFixedDouble(c.text), c.fixed);
        // The float readers are expected to give the double rounded to a float, and to refuse the
        // same texts.
        const auto asFloat = c.general ? std::optional<float>(static_cast<float>(*c.general))
                                       : std::optional<float>();
        EXPECT_EQ(ReadFloat(c.text), asFloat);
        EXPECT_EQ(portable::ReadFloat(c.text), asFloat);
    }
    // NaN is unequal to itself, so it cannot stand in the table and is checked with isnan.
    EXPECT_TRUE(std::isnan(*ReadDouble("nan")));
    EXPECT_TRUE(std::isnan(*portable::ReadDouble("nan")));
    EXPECT_EQ(portable::ReadFixedDouble("nan"), std::nullopt);
}

TEST(NumbersTest, ShortestTextReadsBackExactly) {
    // 0.1 and 1.0 / 3.0 have no exact binary form, so they show whether enough digits are written
    // to get the same double back.
    const double values[] = {1.0, 15.0, 0.5, 0.1, -2.25, 1.0 / 3.0, 123456789.125, 1e-7};
    for (const double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(portable::ShortestText(value), ShortestText(value));
        EXPECT_EQ(ReadDouble(ShortestText(value)), value);
    }
    EXPECT_EQ(ShortestText(15.0), "15");
    EXPECT_EQ(portable::ShortestText(0.5), "0.5");
}

TEST(NumbersTest, BitCastKeepsTheBits) {
    // In IEEE 754 single precision 1.0f has a clear sign, exponent bits 127 and no fraction, which
    // gives 0x3f800000.
    EXPECT_EQ(BitCast<std::uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(BitCast<float>(0xc0000000u), -2.0f);
}

}  // namespace
}  // namespace galewright::platform
