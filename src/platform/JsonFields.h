#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace galewright::platform {

// Thrown by a data loader when a file has problems; what() lists every one,
// each as "file: /json/pointer: what was expected".
class DataLoadError : public std::runtime_error {
  public:
    explicit DataLoadError(const std::vector<std::string>& problems);
    // The problems, one line each.
    [[nodiscard]] const std::vector<std::string>& Problems() const { return _problems; }

  private:
    std::vector<std::string> _problems;
};

// Reads typed fields out of one parsed data file and collects every problem
// with its JSON pointer, so that a loader reports all of them at once and
// never quietly replaces a value that is present but wrong.
class JsonFields {
  public:
    // file names the source in messages (a resource path or a file path).
    explicit JsonFields(std::string file) : _file(std::move(file)) {}

    // Parses text; a syntax error becomes a problem (with its byte offset).
    std::optional<nlohmann::json> Parse(std::string_view text);

    // A required 32-bit integer.
    std::optional<std::int32_t> RequireInt(const nlohmann::json& object, const std::string& at,
                                           std::string_view key);
    // A required integer from min to max (both included).
    std::optional<std::int32_t> RequireInt(const nlohmann::json& object, const std::string& at,
                                           std::string_view key, std::int32_t min,
                                           std::int32_t max);
    // An optional 32-bit integer: the fallback when absent, a problem when wrong.
    std::int32_t OptionalInt(const nlohmann::json& object, const std::string& at,
                             std::string_view key, std::int32_t fallback);
    // An optional integer from min to max: the fallback when absent.
    std::int32_t OptionalInt(const nlohmann::json& object, const std::string& at,
                             std::string_view key, std::int32_t fallback, std::int32_t min,
                             std::int32_t max);
    // A required number, as a float; one too large for a float is a problem,
    // never an infinity.
    std::optional<float> RequireFloat(const nlohmann::json& object, const std::string& at,
                                      std::string_view key);
    // A required number from min to max (both included), as a float.
    std::optional<float> RequireFloat(const nlohmann::json& object, const std::string& at,
                                      std::string_view key, float min, float max);
    // An optional number, as a float.
    float OptionalFloat(const nlohmann::json& object, const std::string& at, std::string_view key,
                        float fallback);
    // An optional number from min to max, as a float: the fallback when absent.
    float OptionalFloat(const nlohmann::json& object, const std::string& at, std::string_view key,
                        float fallback, float min, float max);
    // A value that must be an integer from min to max; pointer names it in
    // the problem. For values inside arrays, which have no key.
    std::optional<std::int32_t> IntAt(const nlohmann::json& value, const std::string& pointer,
                                      std::int32_t min, std::int32_t max);
    // A value that must be a number from min to max, as a float.
    std::optional<float> FloatAt(const nlohmann::json& value, const std::string& pointer, float min,
                                 float max);
    // A required string.
    std::optional<std::string> RequireString(const nlohmann::json& object, const std::string& at,
                                             std::string_view key);
    // An optional string.
    std::string OptionalString(const nlohmann::json& object, const std::string& at,
                               std::string_view key, std::string fallback = {});
    // An optional boolean.
    bool OptionalBool(const nlohmann::json& object, const std::string& at, std::string_view key,
                      bool fallback);
    // A required array; null (with a problem) when absent or not an array.
    const nlohmann::json* RequireArray(const nlohmann::json& object, const std::string& at,
                                       std::string_view key);
    // Records every member of the object not named in known, so that a
    // misspelt key is reported instead of silently taking its default.
    void RejectUnknown(const nlohmann::json& object, const std::string& at,
                       std::span<const std::string_view> known);
    // The pointer of a member: at + "/" + key, escaped as JSON pointers require.
    [[nodiscard]] static std::string Pointer(const std::string& at, std::string_view key);

    // Records a problem at a pointer.
    void Problem(const std::string& pointer, const std::string& what);
    // True when no problem was found.
    [[nodiscard]] bool Ok() const { return _problems.empty(); }
    // The problems so far.
    [[nodiscard]] const std::vector<std::string>& Problems() const { return _problems; }
    // Throws DataLoadError when there is any problem.
    void ThrowIfProblems() const;

  private:
    const nlohmann::json* Member(const nlohmann::json& object, const std::string& at,
                                 std::string_view key, bool required);

    std::string _file;
    std::vector<std::string> _problems;
};

// The JSON type of a value, for messages ("string", "array", ...).
std::string_view JsonTypeName(const nlohmann::json& value);

}  // namespace galewright::platform
