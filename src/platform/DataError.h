#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace galewright::platform {

// Thrown by a loader of authored data that found problems: the message lists
// every problem, one per line, each as "file: /json/pointer: what was expected".
class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Collects the problems of one or more data files so that a loader can report
// all of them at once instead of stopping at the first.
class DataProblems {
  public:
    // Records one problem at a JSON pointer ("" for the whole file) of a file.
    void Add(std::string_view file, std::string_view pointer, std::string_view message);
    // True when nothing was recorded.
    [[nodiscard]] bool Empty() const { return _lines.empty(); }
    // Every problem recorded, in order.
    [[nodiscard]] const std::vector<std::string>& Lines() const { return _lines; }
    // Throws DataError with every problem when there is any; the heading
    // says what was being loaded.
    void ThrowIfAny(std::string_view heading) const;

  private:
    std::vector<std::string> _lines;
};

// Reads the members of one JSON object of a data file and records every value
// that is present but wrong, or required but missing. Members that the reader
// never asked for are reported by Finish as unknown, so a misspelt key cannot
// silently fall back to a default.
class JsonObjectReader {
  public:
    // Reads the object at pointer of the file; records a problem when the
    // value is not an object.
    JsonObjectReader(const nlohmann::json& object, std::string file, std::string pointer,
                     DataProblems& problems);

    // True when the value given was an object.
    [[nodiscard]] bool Valid() const { return _valid; }
    // True when the member is present (and not null).
    [[nodiscard]] bool Has(std::string_view key);
    // A required text member.
    std::string RequireString(std::string_view key);
    // An optional text member; nothing when absent or null.
    std::optional<std::string> OptionalString(std::string_view key);
    // A whole number that fits 32 bits; fallback when absent.
    std::int32_t Int(std::string_view key, std::int32_t fallback, bool required = false);
    // A finite number; fallback when absent.
    float Float(std::string_view key, float fallback, bool required = false);
    // The member itself for nested reading; nothing when absent (recorded as
    // missing when required).
    const nlohmann::json* Member(std::string_view key, bool required);
    // The JSON pointer of a member of this object.
    [[nodiscard]] std::string PointerOf(std::string_view key) const;
    // Records a problem at a member of this object.
    void Problem(std::string_view key, std::string_view message);
    // Records every member that was never read as unknown.
    void Finish();

    // The file being read.
    [[nodiscard]] const std::string& File() const { return _file; }

  private:
    const nlohmann::json* Find(std::string_view key);

    const nlohmann::json& _object;
    std::string _file;
    std::string _pointer;
    DataProblems& _problems;
    bool _valid = false;
    std::vector<std::string> _seen;
};

// A short description of a JSON value's type for messages ("a string").
std::string_view DescribeJsonType(const nlohmann::json& value);

}  // namespace galewright::platform
