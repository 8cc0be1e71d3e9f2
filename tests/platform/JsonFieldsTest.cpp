// Typed field reading: what a number must be to reach the game.
#include "platform/JsonFields.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace galewright::platform {
namespace {

using Json = nlohmann::json;

// With the full 32-bit range as limits, the problem text says "a 32-bit whole number" instead of
// naming the limits.
constexpr std::int32_t kAnyMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kAnyMax = std::numeric_limits<std::int32_t>::max();

TEST(JsonFieldsTest, IntegersOutsideTheirRangeOrTypeAreProblemsNeverWrapped) {
    struct Case {
        const char* json;
        std::int32_t min;
        std::int32_t max;
        // Empty when the value is refused; problem then holds the text expected after the path.
        std::optional<std::int32_t> read;
        const char* problem;
    };
    // Some of these would pass if cut to 32 bits before the range check: 9223372036854775808 would
    // become 0, inside -5 to 5, and 2147483648 would become the lowest int, inside the full range.
    const std::vector<Case> cases = {
        {"7", 0, 10, 7, nullptr},
        {"-2147483648", kAnyMin, kAnyMax, kAnyMin, nullptr},
        {"4294967295", 0, 10, std::nullopt,
         "expected a whole number from 0 to 10, found 4294967295"},
        // Read as signed, these would be -1 and the lowest 64-bit number.
        {"18446744073709551615", kAnyMin, kAnyMax, std::nullopt,
         "expected a 32-bit whole number, found 18446744073709551615"},
        {"9223372036854775808", -5, 5, std::nullopt,
         "expected a whole number from -5 to 5, found 9223372036854775808"},
        {"2147483648", kAnyMin, kAnyMax, std::nullopt,
         "expected a 32-bit whole number, found 2147483648"},
        {"-1", 0, 10, std::nullopt, "expected a whole number from 0 to 10, found -1"},
        {"11", 0, 10, std::nullopt, "expected a whole number from 0 to 10, found 11"},
        {"3", 5, 10, std::nullopt, "expected a whole number from 5 to 10, found 3"},
        {"2.5", 0, 10, std::nullopt, "expected a whole number from 0 to 10, found 2.5"},
        {"\"3\"", 0, 10, std::nullopt, "expected a whole number from 0 to 10, found string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Made anew for each case, because problems pile up in it.
        JsonFields fields("F.json");
        const Json object = {{"n", Json::parse(c.json)}};
        // The object passed is already the one that holds n. "/o" only goes in front of the key in
        // the problem's path, giving "/o/n".
        EXPECT_EQ(fields.RequireInt(object, "/o", "n", c.min, c.max), c.read);
        if (c.problem) {
            EXPECT_EQ(fields.Problems(),
                      std::vector<std::string>{std::string("F.json: /o/n: ") + c.problem});
        } else {
            // The message is evaluated only when the check fails, so an empty list is not indexed.
            EXPECT_TRUE(fields.Ok()) << fields.Problems()[0];
        }
    }
}

TEST(JsonFieldsTest, NumbersMustBeFiniteFloatsWithinTheirRange) {
    // lowest() is the most negative float; min() would be the smallest positive normal one and
    // shut out every negative number.
    constexpr float kLowest = std::numeric_limits<float>::lowest();
    constexpr float kHighest = std::numeric_limits<float>::max();
    struct Case {
        const char* json;
        float min;
        float max;
        std::optional<float> read;
        const char* problem;
    };
    // 1e300 comes twice because the limits choose the wording: with the whole float range the
    // problem is about fitting a float, with -1 to 1 it names the range. 3e38 is just under the
    // largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"0.25", 0.0f, 1.0f, 0.25f, nullptr},
        {"3e38", kLowest, kHighest, 3e38f, nullptr},
        // A float conversion would make these infinities.
        {"1e300", kLowest, kHighest, std::nullopt,
         "expected a number that fits a 32-bit float, found 1e+300"},
        {"-1e39", kLowest, kHighest, std::nullopt,
         "expected a number that fits a 32-bit float, found -1e+39"},
        {"1e300", -1.0f, 1.0f, std::nullopt, "expected a number from -1 to 1, found 1e+300"},
        {"1.5", -1.0f, 1.0f, std::nullopt, "expected a number from -1 to 1, found 1.5"},
        {"-2", -1.0f, 1.0f, std::nullopt, "expected a number from -1 to 1, found -2"},
        {"true", -1.0f, 1.0f, std::nullopt, "expected a number, found boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        JsonFields fields("F.json");
        const Json object = {{"n", Json::parse(c.json)}};
        // An empty parent path gives "/n", with no doubled slash.
        EXPECT_EQ(fields.RequireFloat(object, "", "n", c.min, c.max), c.read);
        if (c.problem) {
            EXPECT_EQ(fields.Problems(),
                      std::vector<std::string>{std::string("F.json: /n: ") + c.problem});
        } else {
            EXPECT_TRUE(fields.Ok()) << fields.Problems()[0];
        }
    }
    // The unranged readers refuse what cannot be a float as well.
    JsonFields fields("F.json");
    EXPECT_EQ(fields.RequireFloat(Json{{"n", 1e300}}, "", "n"), std::nullopt);
    // An optional field that is present but unusable gives the fallback and still records a
    // problem, so a bad value does not pass for a missing one.
    EXPECT_EQ(fields.OptionalFloat(Json{{"n", -1e300}}, "", "n", 2.0f), 2.0f);
    EXPECT_EQ(fields.OptionalInt(Json{{"n", 18446744073709551615u}}, "", "n", 4), 4);
    // One from each of the three reads above, which share this reader.
    EXPECT_EQ(fields.Problems().size(), 3u);
}

}  // namespace
}  // namespace galewright::platform
