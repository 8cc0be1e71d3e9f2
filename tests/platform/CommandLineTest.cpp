/*
 * Pins down how the parser reads fractional numbers, how it treats repeated options and the exact
 * wording of its errors. The tests share one set of option declarations, but each parse gets a new
 * parser, because a parser remembers which options it was given. Errors are compared as whole
 * strings, so any change of wording has to be made here too.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace galewright::platform {
namespace {

// Only zoom carries limits, 1 to 15, and both ends are allowed.
CommandLine Tool() {
    return CommandLine("tool", "A tool.",
                       {{"ticks", CommandLine::Kind::Count, "N", "ticks"},
                        {"seed", CommandLine::Kind::Seed, "S", "seed"},
                        {"name", CommandLine::Kind::Text, "NAME", "name"},
                        {"zoom", CommandLine::Kind::Number, "SIZE", "zoom", 1.0, 15.0},
                        {"verbose", CommandLine::Kind::Flag, "", "talk"}});
}

TEST(CommandLineTest, ANumberIsReadInThePlainFormTheWholeNumbersUse) {
    struct Case {
        const char* text;
        double value;
    };
    // A leading zero does not mean octal: "07" is read as 7.
    for (const Case c : {Case{"1", 1.0}, Case{"15", 15.0}, Case{"2.5", 2.5}, Case{"07", 7.0}}) {
        CommandLine cli = Tool();
        ASSERT_TRUE(cli.Parse({"--zoom", c.text})) << c.text;
        EXPECT_DOUBLE_EQ(cli.Number("zoom", 0.0), c.value) << c.text;
    }
    // Without a Parse() call the fallback is returned as it is.
    EXPECT_DOUBLE_EQ(Tool().Number("zoom", 4.0), 4.0);

    // Every form the whole-number options refuse, and the values outside the range.
    for (const char* text :
         {" 5", "5 ", "+5", "0x5", "1e1", "5f", "inf", "nan", "", "0.99", "15.01", "-3", "five"}) {
        CommandLine cli = Tool();
        const auto parsed = cli.Parse({"--zoom", text});
        ASSERT_FALSE(parsed) << "accepted '" << text << "'";
        // The value is quoted as typed, so an empty one shows as '', and the limits are printed as
        // 1 and 15 without decimals.
        EXPECT_EQ(parsed.Error(), "tool: invalid value '" + std::string(text) +
                                      "' for --zoom (expected a number from 1 to 15)");
    }
}

TEST(CommandLineTest, AnOptionGivenTwiceIsAnErrorNamingIt) {
    const std::vector<std::vector<std::string_view>> repeats = {
        {"--ticks", "5", "--ticks", "6"},
        {"--ticks=5", "--seed", "1", "--ticks", "5"},  // the same value twice too
        {"--seed", "1", "--seed=2"},
        {"--name", "a", "--name", "b"},
        {"--zoom", "2", "--zoom", "3"},
        {"--verbose", "--verbose"},
    };
    for (const auto& args : repeats) {
        CommandLine cli = Tool();
        const auto parsed = cli.Parse(args);
        ASSERT_FALSE(parsed) << args.front() << " twice was accepted";
        // Cuts the option's name from the first argument: "--ticks=5" gives "--ticks". Without an
        // equals sign find() returns npos, and substr() then keeps the whole argument.
        const std::string option(args.front().substr(0, args.front().find('=')));
        EXPECT_EQ(parsed.Error(), "tool: option '" + option + "' given twice");
    }
    // Each option once, in any order, is fine.
    EXPECT_TRUE(
        Tool().Parse({"--verbose", "--zoom=2", "--ticks", "5", "--seed", "1", "--name", "a"}));
}

TEST(CommandLineTest, TheChecksBeyondOneOptionAreWordedAsItsOwnErrors) {
    // Nothing is parsed here: these calls only build messages from the tool's name and their
    // arguments.
    const CommandLine cli = Tool();
    EXPECT_EQ(cli.InvalidValue("name", "x", "a name"),
              "tool: invalid value 'x' for --name (expected a name)");
    EXPECT_EQ(cli.Conflict("verbose", "name"),
              "tool: --verbose and --name cannot be used together");
    // The first name gets its dashes added, while the second text is printed as passed and so
    // brings its own.
    EXPECT_EQ(cli.Needs("name", "--verbose"), "tool: --name needs --verbose");
}

}  // namespace
}  // namespace galewright::platform
