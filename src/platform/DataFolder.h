#pragma once

#include <filesystem>
#include <string>

namespace galewright::platform {

// The game's private data folder, where the save file, the preferences and
// the log live. The environment variable GALEWRIGHT_DATA_DIR overrides it, so
// tests and experiments never touch a real player's files; otherwise it is
// $XDG_DATA_HOME/galewright or ~/.local/share/galewright.
class DataFolder {
  public:
    // Name of the environment variable that overrides the folder.
    static constexpr const char* kEnvironmentVariable = "GALEWRIGHT_DATA_DIR";

    // Resolves the folder from the environment (it is not created yet).
    static DataFolder FromEnvironment();
    // Uses the given folder.
    explicit DataFolder(std::filesystem::path root) : _root(std::move(root)) {}

    // The folder itself.
    [[nodiscard]] const std::filesystem::path& Root() const { return _root; }
    // A file inside the folder.
    [[nodiscard]] std::filesystem::path File(const std::string& name) const { return _root / name; }
    // Creates the folder if needed; returns an error text on failure, or "".
    [[nodiscard]] std::string Ensure() const;

  private:
    std::filesystem::path _root;
};

}  // namespace galewright::platform
