#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace galewright::platform {

class Log;

// Local preferences (the player's volumes, the window's size, the leaderboards'
// identifiers), numbers and texts, kept in "preferences.json"
// in the data folder. A damaged file is reported and treated as empty; it is
// only replaced when a value is saved.
class Preferences {
  public:
    // Reads the file if it exists.
    Preferences(std::filesystem::path file, Log& log);

    // The stored value, or the fallback when there is none.
    [[nodiscard]] float GetFloat(std::string_view key, float fallback) const;
    // True when a value is stored under the key.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    // Stores a value and writes the file at once (atomically).
    void SetFloat(std::string_view key, float value);
    // Stores several values that belong together with one write of the file.
    void SetFloats(std::initializer_list<std::pair<std::string_view, float>> values);
    // The stored text, or the fallback when there is none.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const;
    // Stores a text and writes the file at once (atomically).
    void SetString(std::string_view key, std::string_view value);

  private:
    void Save();

    std::filesystem::path _file;
    Log& _log;
    std::map<std::string, float, std::less<>> _values;
    std::map<std::string, std::string, std::less<>> _texts;
};

}  // namespace galewright::platform
