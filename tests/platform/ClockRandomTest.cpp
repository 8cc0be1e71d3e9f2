/*
 * Exercises a clock moved by hand, a seeded random generator and a command line parser, each on
 * objects made inside its own test. The clock keeps frame time and UTC time: a frame advances
 * both, a pause only UTC. The generator is checked for repeatability and for its bounds. The
 * parser is given good and bad arguments, and its values or its error are read afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Random.h"

namespace galewright::platform {
namespace {

TEST(ManualClockTest, ThirtyFramesAreExactlyOneSecondOfUtcTime) {
    ManualClock clock;
    const UtcTime start = clock.UtcNow();
    // 1/30 s is not a whole number of nanoseconds. Dropping the fraction each frame would lose
    // about 6 microseconds over these 18000 frames, and the exact comparison below would fail.
    for (int i = 0; i < 30 * 600; ++i) clock.Advance();
    EXPECT_EQ(clock.UtcNow() - start, std::chrono::seconds(600));
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 30.0f);
    clock.AdvanceUtc(10.0);  // a pause: real time goes on, frames do not
    EXPECT_EQ(clock.UtcNow() - start, std::chrono::seconds(610));
    EXPECT_DOUBLE_EQ(clock.Time(), 600.0);
}

TEST(RandomTest, SameSeedSameSequenceAndForksDiffer) {
    Random a(1);
    Random b(1);
    Random c(2);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One equal draw from two seeds would be no fault, so a single difference in the hundred
        // is enough.
        differs = differs || x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
    Random parent(7);
    // Forking twice in a row must give two different streams, though nothing is drawn from the
    // parent in between.
    Random child1 = parent.Fork();
    Random child2 = parent.Fork();
    EXPECT_NE(child1.NextUInt(), child2.NextUInt());
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int gust = random.Range(1, 5);  // upper bound excluded
        ASSERT_GE(gust, 1);
        ASSERT_LT(gust, 5);
        seen.insert(gust);
        const float f = random.Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        // The float range may return its upper bound, unlike the whole-number range and Value().
        ASSERT_LE(f, 2.0f);
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
    }
    // Also proves that each of the four allowed values turns up, not only that none lies outside.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    // An empty or reversed range gives its lower argument back.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(CommandLineTest, ParsesOptionsAndNamesTheOneThatIsWrong) {
    // Makes a new parser for each use, so that no case sees options left by another.
    auto make = [] {
        return CommandLine("tool", "A tool.",
                           {{"ticks", CommandLine::Kind::Count, "N", "ticks"},
                            {"seed", CommandLine::Kind::Seed, "S", "seed"},
                            {"name", CommandLine::Kind::Text, "NAME", "name"},
                            {"verbose", CommandLine::Kind::Flag, "", "talk"}});
    };
    CommandLine good = make();
    EXPECT_TRUE(
        good.Parse({"--ticks", "300", "--seed=18446744073709551615", "--verbose", "--name", "x"}));
    EXPECT_EQ(good.Count("ticks", 0), 300);
    // The largest unsigned 64-bit number, which a signed or floating-point reading would not keep
    // exactly.
    EXPECT_EQ(good.Seed("seed", 0), 18446744073709551615ULL);
    EXPECT_TRUE(good.Has("verbose"));
    EXPECT_EQ(good.Text("name"), "x");
    // An option that was not given yields the caller's fallback.
    EXPECT_EQ(good.Count("missing", 9), 9);

    struct Case {
        std::vector<std::string_view> args;
        const char* mentions;
    };
    const Case bad[] = {
        {{"--ticks", "banana"}, "--ticks"}, {{"--ticks", "-1"}, "--ticks"},
        {{"--ticks", "12x"}, "--ticks"},    {{"--ticks"}, "--ticks"},
        {{"--seed", "-3"}, "--seed"},       {{"--colour", "red"}, "--colour"},
        {{"--verbose=yes"}, "--verbose"},   {{"stray"}, "stray"},
    };
    for (const auto& c : bad) {
        CommandLine cli = make();
        const auto parsed = cli.Parse(c.args);
        ASSERT_FALSE(parsed) << c.mentions;
        const std::string& error = parsed.Error();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    EXPECT_NE(make().HelpText().find("--ticks N"), std::string::npos);
}

}  // namespace
}  // namespace galewright::platform
