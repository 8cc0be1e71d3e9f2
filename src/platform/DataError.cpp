/*
 * Checks authored JSON and gathers its faults so that they can be reported together. A
 * JsonObjectReader wraps one object; its typed reads pass through Find, which notes each key asked
 * for, and record wrong or missing values in a shared DataProblems. A faulty member yields a
 * fallback or an empty result, so reading carries on to the next. Finish belongs after the last
 * read, because it reports keys not asked for by then. ThrowIfAny finally turns the collected
 * lines into one exception.
 */
#include "platform/DataError.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace galewright::platform {

namespace {

// Escapes a key for a JSON pointer ("~" and "/" have meanings there).
std::string EscapePointerKey(std::string_view key) {
    // One pass over the characters keeps the '~' of a fresh "~1" from being escaped again: "a/b~c"
    // becomes "a~1b~0c".
    std::string out;
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void DataProblems::Add(std::string_view file, std::string_view pointer, std::string_view message) {
    // The pointer of the whole file is empty and is shown as "/", so the middle part of the line
    // is not blank.
    _lines.push_back(fmt::format("{}: {}: {}", file, pointer.empty() ? "/" : pointer, message));
}

void DataProblems::ThrowIfAny(std::string_view heading) const {
    if (_lines.empty()) return;
    std::string message(heading);
    // The heading comes first, then each problem on a line of its own, indented by two spaces.
    for (const auto& line : _lines) message += "\n  " + line;
    throw DataError(message);
}

std::string_view DescribeJsonType(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        // Binary and discarded values of the JSON library end up here.
        default:
            return "an unsupported value";
    }
}

JsonObjectReader::JsonObjectReader(const nlohmann::json& object, std::string file,
                                   std::string pointer, DataProblems& problems)
    : _object(object),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _problems(problems),
      _valid(object.is_object()) {
    // The wrong type is recorded once, here. Later reads and Finish then stay quiet instead of
    // reporting every member as missing.
    if (!_valid) {
        _problems.Add(_file, _pointer,
                      fmt::format("expected an object, got {}", DescribeJsonType(object)));
    }
}

std::string JsonObjectReader::PointerOf(std::string_view key) const {
    return _pointer + "/" + EscapePointerKey(key);
}

void JsonObjectReader::Problem(std::string_view key, std::string_view message) {
    _problems.Add(_file, PointerOf(key), message);
}

const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
    if (!_valid) return nullptr;
    // Noted before the lookup, so a member that is null counts as asked for and Finish does not
    // call it unknown. Each key is kept once, however often it is read.
    if (std::find(_seen.begin(), _seen.end(), key) == _seen.end()) _seen.emplace_back(key);
    const auto it = _object.find(key);
    // A null member is treated as absent: a required one is reported as missing, an optional one
    // gives the fallback.
    if (it == _object.end() || it->is_null()) return nullptr;
    return &*it;
}

bool JsonObjectReader::Has(std::string_view key) {
    return Find(key) != nullptr;
}

const nlohmann::json* JsonObjectReader::Member(std::string_view key, bool required) {
    const nlohmann::json* value = Find(key);
    if (!value && required && _valid) Problem(key, "missing (required)");
    return value;
}

std::string JsonObjectReader::RequireString(std::string_view key) {
    const nlohmann::json* value = Member(key, true);
    if (!value) return {};
    if (!value->is_string()) {
        Problem(key, fmt::format("expected a string, got {}", DescribeJsonType(*value)));
        return {};
    }
    return value->get<std::string>();
}

std::optional<std::string> JsonObjectReader::OptionalString(std::string_view key) {
    const nlohmann::json* value = Member(key, false);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        Problem(key, fmt::format("expected a string or null, got {}", DescribeJsonType(*value)));
        return std::nullopt;
    }
    return value->get<std::string>();
}

// The fallback is returned for a wrong value as well as an absent one, so the result alone does
// not show whether the member was good; the recorded problems do.
std::int32_t JsonObjectReader::Int(std::string_view key, std::int32_t fallback, bool required) {
    const nlohmann::json* value = Member(key, required);
    if (!value) return fallback;
    if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
        Problem(key, fmt::format("expected a 32-bit integer, got {}", v));
        return fallback;
    }
    if (value->is_number_unsigned()) {
        Problem(key, "expected a 32-bit integer, got a larger number");
        return fallback;
    }
    // A value written as 3.0 lands here too, because the JSON library holds it as a floating-point
    // number: "expected an integer, got a number".
    Problem(key, fmt::format("expected an integer, got {}", DescribeJsonType(*value)));
    return fallback;
}

float JsonObjectReader::Float(std::string_view key, float fallback, bool required) {
    const nlohmann::json* value = Member(key, required);
    if (!value) return fallback;
    if (!value->is_number()) {
        Problem(key, fmt::format("expected a number, got {}", DescribeJsonType(*value)));
        return fallback;
    }
    const double v = value->get<double>();
    // Checked as a double before narrowing: 1e39 is finite there but beyond the largest float,
    // about 3.4e38. Whole numbers are accepted as well.
    if (!std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        Problem(key, "expected a finite 32-bit number");
        return fallback;
    }
    return static_cast<float>(v);
}

void JsonObjectReader::Finish() {
    if (!_valid) return;
    // Looks at this object's own members only; a nested object needs a reader and a Finish of its
    // own.
    for (const auto& [key, value] : _object.items()) {
        if (std::find(_seen.begin(), _seen.end(), key) == _seen.end()) {
            Problem(key, "unknown member");
        }
    }
}

}  // namespace galewright::platform
