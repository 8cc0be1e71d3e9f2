/*
 * Turns program arguments into a map from option name to text and reads typed values back out of
 * it. Parse checks each argument against the option table and stores its text once it fits the
 * option's kind. The getters convert that text again when asked, so before a successful Parse they
 * have little but their fallbacks to give. The first problem ends parsing with a one-line message.
 * The help text is built from the same table, so the options listed are the ones accepted.
 */
#include "platform/CommandLine.h"

#include <charconv>
#include <cmath>

#include "platform/Numbers.h"

namespace galewright::platform {

namespace {

// Reads the whole text as one whole number or gives nothing. std::from_chars stops at the first
// character it cannot use, so "12x" leaves ptr short of end and is refused. A value too large for
// T comes back as an error in ec, and a minus sign is refused for an unsigned T.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A decimal number as a player types it: digits with an optional '-' and
// fraction. The fixed format leaves an exponent or a hexadecimal prefix
// unread, so they fail as trailing text; infinities and NaN are refused.
std::optional<double> ParseDecimal(std::string_view text) {
    const auto value = ReadFixedDouble(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// The shortest text of a range's end ("1", "15", "0.5").
std::string ShortText(double value) {
    return ShortestText(value);
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string summary, std::vector<Option> options)
    : _program(std::move(program)), _summary(std::move(summary)), _options(std::move(options)) {
    // Added last, so it closes the help listing. To Parse it is an ordinary flag: callers have to
    // test Has("help") and print the text themselves.
    _options.push_back({"help", Kind::Flag, "", "show this help and exit"});
}

const CommandLine::Option* CommandLine::Find(std::string_view name) const {
    for (const auto& option : _options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

Result<void> CommandLine::Parse(const std::vector<std::string_view>& args) {
    // Each call starts afresh. After a failure the options read before the bad argument stay
    // stored, so the result has to be checked before the getters are used.
    _values.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // The shortest accepted form is two dashes and one more character, so a bare "--", "-x"
        // and "file" all end here.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            return Fail(_program + ": unexpected argument '" + std::string(arg) + "' (see --help)");
        }
        arg.remove_prefix(2);
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=' only: "--name=a=b" gives the name "name" and the value "a=b".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Option* option = Find(arg);
        if (!option) {
            return Fail(_program + ": unknown option '--" + std::string(arg) + "' (see --help)");
        }
        // Which of two values the player meant cannot be told.
        if (Has(option->name)) {
            return Fail(_program + ": option '--" + option->name + "' given twice");
        }
        if (option->kind == Kind::Flag) {
            if (inlineValue) {
                return Fail(_program + ": option '--" + option->name + "' takes no value");
            }
            // Has looks for the key alone, so the stored text carries no meaning for a flag.
            _values[option->name] = "";
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--name --help" makes "--help"
            // the value. Advancing i keeps the loop from reading it again as an option.
            value = args[++i];
        } else {
            return Fail(_program + ": option '--" + option->name + "' needs a value " +
                        option->valueName);
        }
        if (option->kind == Kind::Count) {
            const auto n = ParseNumber<std::int64_t>(value);
            if (!n || *n < 0) {
                return Fail(InvalidValue(option->name, value, "a whole number, 0 or more"));
            }
        } else if (option->kind == Kind::Seed) {
            if (!ParseNumber<std::uint64_t>(value)) {
                return Fail(InvalidValue(option->name, value,
                                         "a whole number from 0 to 18446744073709551615"));
            }
        } else if (option->kind == Kind::Number) {
            const auto n = ParseDecimal(value);
            // Both ends of the range are allowed: with min 0.5 and max 15, the value 15 passes and
            // 15.1 fails.
            if (!n || *n < option->min || *n > option->max) {
                return Fail(InvalidValue(
                    option->name, value,
                    "a number from " + ShortText(option->min) + " to " + ShortText(option->max)));
            }
        } else if (value.empty()) {
            return Fail(_program + ": option '--" + option->name + "' needs a non-empty value");
        }
        // The original text is kept rather than the number, so one map serves every kind.
        _values[option->name] = std::string(value);
    }
    return {};
}

bool CommandLine::Has(std::string_view name) const {
    return _values.find(name) != _values.end();
}

std::string CommandLine::Text(std::string_view name, const std::string& fallback) const {
    const auto it = _values.find(name);
    return it == _values.end() ? fallback : it->second;
}

std::int64_t CommandLine::Count(std::string_view name, std::int64_t fallback) const {
    const auto it = _values.find(name);
    if (it == _values.end()) return fallback;
    // The fallback also covers a stored text that is not a whole number, as when the name belongs
    // to a Text option.
    return ParseNumber<std::int64_t>(it->second).value_or(fallback);
}

std::uint64_t CommandLine::Seed(std::string_view name, std::uint64_t fallback) const {
    const auto it = _values.find(name);
    if (it == _values.end()) return fallback;
    return ParseNumber<std::uint64_t>(it->second).value_or(fallback);
}

double CommandLine::Number(std::string_view name, double fallback) const {
    const auto it = _values.find(name);
    if (it == _values.end()) return fallback;
    return ParseDecimal(it->second).value_or(fallback);
}

std::string CommandLine::InvalidValue(std::string_view option, std::string_view value,
                                      std::string_view expected) const {
    return _program + ": invalid value '" + std::string(value) + "' for --" + std::string(option) +
           " (expected " + std::string(expected) + ")";
}

std::string CommandLine::Conflict(std::string_view option, std::string_view other) const {
    return _program + ": --" + std::string(option) + " and --" + std::string(other) +
           " cannot be used together";
}

std::string CommandLine::Needs(std::string_view option, std::string_view what) const {
    return _program + ": --" + std::string(option) + " needs " + std::string(what);
}

std::string CommandLine::HelpText() const {
    std::string text = "Usage: " + _program + " [options]\n" + _summary + "\n\nOptions:\n";
    for (const auto& option : _options) {
        std::string left = "  --" + option.name;
        if (!option.valueName.empty()) left += " " + option.valueName;
        // Help texts line up at column 25: "  --help" has 8 characters and gets 16 spaces. A left
        // part of 24 or more is kept whole and followed by two spaces.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += "  ";
        text += left + option.help + "\n";
    }
    return text;
}

}  // namespace galewright::platform
