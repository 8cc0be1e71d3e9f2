#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace galewright::platform {

// A small command-line parser for the game's executables: "--name value" and
// "--name=value" options, flags without values, and a generated --help text.
// Every problem is reported as one line that names the option. Numbers are
// read in one plain form only (no spaces, no '+', no hexadecimal, no
// exponent), and an option given twice is an error rather than a silent
// choice of one of its values.
class CommandLine {
  public:
    // Flag: no value; Text: any non-empty text; Count: a whole number, 0 or
    // more; Seed: an unsigned 64-bit number; Number: a decimal number from the
    // option's min to its max.
    enum class Kind { Flag, Text, Count, Seed, Number };

    struct Option {
        std::string name;  // without the leading dashes
        Kind kind;
        std::string valueName;  // shown in --help ("N", "FILE")
        std::string help;
        double min = 0.0;  // the range of a Number
        double max = 0.0;
    };

    // program is the executable's name used in messages.
    CommandLine(std::string program, std::string summary, std::vector<Option> options);

    // Parses the arguments (without argv[0]); a failure is one line naming
    // the option.
    Result<void> Parse(const std::vector<std::string_view>& args);

    // True when the flag or option was given.
    [[nodiscard]] bool Has(std::string_view name) const;
    // The text of an option, or the fallback.
    [[nodiscard]] std::string Text(std::string_view name, const std::string& fallback = {}) const;
    // The value of a Count option (a whole number, 0 or more), or the fallback.
    [[nodiscard]] std::int64_t Count(std::string_view name, std::int64_t fallback) const;
    // The value of a Seed option (an unsigned 64-bit number), or the fallback.
    [[nodiscard]] std::uint64_t Seed(std::string_view name, std::uint64_t fallback) const;
    // The value of a Number option (within its range), or the fallback.
    [[nodiscard]] double Number(std::string_view name, double fallback) const;
    // The --help text.
    [[nodiscard]] std::string HelpText() const;
    // The executable's name, which starts every error line.
    [[nodiscard]] const std::string& Program() const { return _program; }

    // The error lines every executable words the same way, for the checks
    // it makes beyond one option's form.
    // A value the option does not take; expected says what it takes.
    [[nodiscard]] std::string InvalidValue(std::string_view option, std::string_view value,
                                           std::string_view expected) const;
    // Two options that exclude each other.
    [[nodiscard]] std::string Conflict(std::string_view option, std::string_view other) const;
    // An option that only works with something else (another option, a value).
    [[nodiscard]] std::string Needs(std::string_view option, std::string_view what) const;

  private:
    [[nodiscard]] const Option* Find(std::string_view name) const;

    std::string _program;
    std::string _summary;
    std::vector<Option> _options;
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace galewright::platform
