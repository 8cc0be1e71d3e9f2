#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace galewright::platform {

// Thrown by start-up code when a resource that must exist cannot be read.
class ResourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The game's authored and generated data, loaded by resource path: a path
// relative to the assets folder without extension, with '/' between folders
// ("Quests/Realistic/Cat1", "Prefabs/UI/SummaryUI").
class Resources {
  public:
    // Name of the environment variable that points at another assets folder.
    static constexpr const char* kEnvironmentVariable = "GALEWRIGHT_ASSETS";

    // Uses the given assets folder.
    explicit Resources(std::filesystem::path root) : _root(std::move(root)) {}
    // Finds the assets folder: $GALEWRIGHT_ASSETS, else "assets" next to or
    // one level above the running executable, else "assets" in the working
    // folder. Throws ResourceError naming the places tried.
    static Resources Locate();

    // The assets folder.
    [[nodiscard]] const std::filesystem::path& Root() const { return _root; }
    // True when the path stays inside the assets folder: relative, no "..",
    // no empty or hidden segments, no backslashes.
    [[nodiscard]] static bool IsSafePath(std::string_view resourcePath);
    // The file of a resource with the given extension (".json"); nothing when
    // the path is unsafe.
    [[nodiscard]] std::optional<std::filesystem::path> FileOf(std::string_view resourcePath,
                                                              std::string_view extension) const;
    // The text of a resource; nothing when it is missing, unreadable or unsafe.
    [[nodiscard]] std::optional<std::string> LoadText(std::string_view resourcePath,
                                                      std::string_view extension = ".json") const;
    // The text of a resource that must exist; throws ResourceError naming it.
    [[nodiscard]] std::string RequireText(std::string_view resourcePath,
                                          std::string_view extension = ".json") const;
    // The resource paths of the files with the extension directly inside a
    // resource folder, sorted by name; empty when the folder is missing.
    [[nodiscard]] std::vector<std::string> List(std::string_view folder,
                                                std::string_view extension = ".json") const;

  private:
    std::filesystem::path _root;
};

}  // namespace galewright::platform
