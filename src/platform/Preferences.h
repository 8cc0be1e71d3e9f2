#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace galewright::platform {

class Log;

// Local float preferences (the player's volumes), kept in "preferences.json"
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

  private:
    std::filesystem::path _file;
    Log& _log;
    std::map<std::string, float, std::less<>> _values;
};

}  // namespace galewright::platform
