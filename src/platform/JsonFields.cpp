/*
 * Turns members of a parsed JSON document into C++ values and notes what is wrong with them
 * without stopping at the first fault. A loader calls Parse, reads its fields with the Require and
 * Optional methods, then calls ThrowIfProblems, which throws the whole list as one DataLoadError.
 * The Require methods look their member up through Member, and numbers go on to IntAt or FloatAt
 * for the range check. The list of problems is the state they share.
 */
#include "platform/JsonFields.h"

#include <limits>

#include <fmt/format.h>

namespace galewright::platform {

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace

// The exception keeps its own copy of the list, so it stays readable after the JsonFields that
// threw it is gone.
DataLoadError::DataLoadError(const std::vector<std::string>& problems)
    : std::runtime_error(JoinLines(problems)), _problems(problems) {}

std::string_view JsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "object";
        case nlohmann::json::value_t::array:
            return "array";
        case nlohmann::json::value_t::string:
            return "string";
        case nlohmann::json::value_t::boolean:
            return "boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "integer";
        case nlohmann::json::value_t::number_float:
            return "number";
        default:
            return "value";
    }
}

// Escapes in a single pass, so the tilde of a fresh "~1" is not escaped again. With at "/ships/0"
// and key "a/b~c" the result is "/ships/0/a~1b~0c"; an empty at stands for the root.
std::string JsonFields::Pointer(const std::string& at, std::string_view key) {
    std::string escaped;
    for (const char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return at + "/" + escaped;
}

// An empty pointer means the whole document and is shown as "/". A file "ships.json" with no speed
// at its root gives "ships.json: /speed: missing".
void JsonFields::Problem(const std::string& pointer, const std::string& what) {
    _problems.push_back(_file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " +
                        what);
}

// Call it after the last field is read: problems recorded later are not in the exception.
void JsonFields::ThrowIfProblems() const {
    if (!_problems.empty()) throw DataLoadError(_problems);
}

// An empty result leaves no document to read fields from, so the caller has to stop there; the
// problem is already recorded.
std::optional<nlohmann::json> JsonFields::Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond even a double (1e400).
        Problem("", std::string("not valid JSON (") + e.what() + ")");
        return std::nullopt;
    }
}

// Returns a pointer into the object, good only while the object lives unchanged. A member whose
// value is null counts as found and fails in the caller's type check, not as missing.
const nlohmann::json* JsonFields::Member(const nlohmann::json& object, const std::string& at,
                                         std::string_view key, bool required) {
    if (!object.is_object()) {
        Problem(at, "expected an object, found " + std::string(JsonTypeName(object)));
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Problem(Pointer(at, key), "missing");
        return nullptr;
    }
    return &*it;
}

std::optional<std::int32_t> JsonFields::IntAt(const nlohmann::json& value,
                                              const std::string& pointer, std::int32_t min,
                                              std::int32_t max) {
    // An unsigned value read as signed would wrap to a negative number, so
    // the two kinds are compared each in its own type.
    bool inRange = false;
    std::int64_t whole = 0;
    // This test comes first because is_number_integer is also true for unsigned values. Read as
    // signed, 18446744073709551615 would come out as -1 and pass a range that includes -1.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        // A negative max is ruled out before its cast: -1 as unsigned is the largest 64-bit value,
        // and every n would pass. Once n is at most max, it fits a signed type and can be compared
        // with min.
        inRange =
            max >= 0 && n <= static_cast<std::uint64_t>(max) && static_cast<std::int64_t>(n) >= min;
        whole = inRange ? static_cast<std::int64_t>(n) : 0;
    } else if (value.is_number_integer()) {
        whole = value.get<std::int64_t>();
        inRange = whole >= min && whole <= max;
    }
    // The bounds are 32-bit, so the narrowing loses nothing. A float such as 5.0 took neither
    // branch above and is refused, though it is whole.
    if (inRange) return static_cast<std::int32_t>(whole);
    const std::string found = value.is_number() ? value.dump() : std::string(JsonTypeName(value));
    // The overloads without limits pass the widest range, so the message then speaks of the size
    // and not of two long bounds.
    if (min == std::numeric_limits<std::int32_t>::min() &&
        max == std::numeric_limits<std::int32_t>::max()) {
        Problem(pointer, "expected a 32-bit whole number, found " + found);
    } else {
        Problem(pointer,
                fmt::format("expected a whole number from {} to {}, found {}", min, max, found));
    }
    return std::nullopt;
}

// Whole numbers are accepted too, so 3 reads as 3.0. 1e39 is a valid double but above the largest
// float, about 3.4e38, and becomes a problem.
std::optional<float> JsonFields::FloatAt(const nlohmann::json& value, const std::string& pointer,
                                         float min, float max) {
    if (!value.is_number()) {
        Problem(pointer, "expected a number, found " + std::string(JsonTypeName(value)));
        return std::nullopt;
    }
    // Checked as the double it was read as: a float conversion would turn a
    // huge number into an infinity. An infinity or NaN fails a comparison.
    const auto number = value.get<double>();
    if (number >= static_cast<double>(min) && number <= static_cast<double>(max)) {
        // This may round, but rounding keeps order, so the result still lies within min and max.
        return static_cast<float>(number);
    }
    if (min == std::numeric_limits<float>::lowest() && max == std::numeric_limits<float>::max()) {
        Problem(pointer, "expected a number that fits a 32-bit float, found " + value.dump());
    } else {
        Problem(pointer,
                fmt::format("expected a number from {} to {}, found {}", min, max, value.dump()));
    }
    return std::nullopt;
}

std::optional<std::int32_t> JsonFields::RequireInt(const nlohmann::json& object,
                                                   const std::string& at, std::string_view key) {
    return RequireInt(object, at, key, std::numeric_limits<std::int32_t>::min(),
                      std::numeric_limits<std::int32_t>::max());
}

// An empty result comes with a problem already recorded, by Member or by IntAt, so a caller can go
// on to its next field without reporting it again.
std::optional<std::int32_t> JsonFields::RequireInt(const nlohmann::json& object,
                                                   const std::string& at, std::string_view key,
                                                   std::int32_t min, std::int32_t max) {
    const nlohmann::json* value = Member(object, at, key, true);
    if (!value) return std::nullopt;
    return IntAt(*value, Pointer(at, key), min, max);
}

std::int32_t JsonFields::OptionalInt(const nlohmann::json& object, const std::string& at,
                                     std::string_view key, std::int32_t fallback) {
    return OptionalInt(object, at, key, fallback, std::numeric_limits<std::int32_t>::min(),
                       std::numeric_limits<std::int32_t>::max());
}

// For a range of 1 to 10 and a fallback of 3, a member of 5 gives 5, an absent one gives 3, and 12
// gives 3 with a problem recorded. The fallback itself is not held to the range.
std::int32_t JsonFields::OptionalInt(const nlohmann::json& object, const std::string& at,
                                     std::string_view key, std::int32_t fallback, std::int32_t min,
                                     std::int32_t max) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    return RequireInt(object, at, key, min, max).value_or(fallback);
}

std::optional<float> JsonFields::RequireFloat(const nlohmann::json& object, const std::string& at,
                                              std::string_view key) {
    return RequireFloat(object, at, key, std::numeric_limits<float>::lowest(),
                        std::numeric_limits<float>::max());
}

std::optional<float> JsonFields::RequireFloat(const nlohmann::json& object, const std::string& at,
                                              std::string_view key, float min, float max) {
    const nlohmann::json* value = Member(object, at, key, true);
    if (!value) return std::nullopt;
    return FloatAt(*value, Pointer(at, key), min, max);
}

float JsonFields::OptionalFloat(const nlohmann::json& object, const std::string& at,
                                std::string_view key, float fallback) {
    return OptionalFloat(object, at, key, fallback, std::numeric_limits<float>::lowest(),
                         std::numeric_limits<float>::max());
}

// A member written as null is present, so it is a problem and not the same as leaving it out.
float JsonFields::OptionalFloat(const nlohmann::json& object, const std::string& at,
                                std::string_view key, float fallback, float min, float max) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    return RequireFloat(object, at, key, min, max).value_or(fallback);
}

std::optional<std::string> JsonFields::RequireString(const nlohmann::json& object,
                                                     const std::string& at, std::string_view key) {
    const nlohmann::json* value = Member(object, at, key, true);
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    Problem(Pointer(at, key), "expected a string, found " + std::string(JsonTypeName(*value)));
    return std::nullopt;
}

std::string JsonFields::OptionalString(const nlohmann::json& object, const std::string& at,
                                       std::string_view key, std::string fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    return RequireString(object, at, key).value_or(std::move(fallback));
}

// No conversion is made: 1, 0 and "true" are problems, and the fallback is returned for them.
bool JsonFields::OptionalBool(const nlohmann::json& object, const std::string& at,
                              std::string_view key, bool fallback) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const nlohmann::json& value = object.at(key);
    if (value.is_boolean()) return value.get<bool>();
    Problem(Pointer(at, key), "expected true or false, found " + std::string(JsonTypeName(value)));
    return fallback;
}

// Names are compared whole and with case. With only "speed" known at "/ship", a member "Speed" is
// reported at "/ship/Speed".
void JsonFields::RejectUnknown(const nlohmann::json& object, const std::string& at,
                               std::span<const std::string_view> known) {
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
        bool isKnown = false;
        for (const std::string_view k : known) isKnown = isKnown || k == key;
        if (!isKnown) Problem(Pointer(at, key), "unknown member");
    }
}

// The elements are not checked and an empty array passes. The caller builds each element's
// pointer, such as "/waves/2", for IntAt or FloatAt.
const nlohmann::json* JsonFields::RequireArray(const nlohmann::json& object, const std::string& at,
                                               std::string_view key) {
    const nlohmann::json* value = Member(object, at, key, true);
    if (!value) return nullptr;
    if (value->is_array()) return value;
    Problem(Pointer(at, key), "expected an array, found " + std::string(JsonTypeName(*value)));
    return nullptr;
}

}  // namespace galewright::platform
