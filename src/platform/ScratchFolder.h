#pragma once

#include <filesystem>
#include <string_view>

namespace galewright::platform {

// A new, empty folder of its own for one run of something that writes as it
// goes (a game played headless, a replay played again), removed with all it
// holds when this goes, so such a run never touches a player's data.
class ScratchFolder {
  public:
    // Makes the folder under the given one (made first if missing), named
    // with the prefix and a random ending; Path() is empty when it cannot.
    ScratchFolder(const std::filesystem::path& under, std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, or empty when it could not be made.
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace galewright::platform
