#pragma once

#include <filesystem>
#include <string_view>

namespace galewright::fuzz {

// A private folder for the readers that take files rather than text. It is
// made once per run and emptied before every input, so nothing one input
// leaves behind (a backup, a file moved aside) changes how the next is read.
class ScratchFolder {
  public:
    // Makes a new folder under the system's temporary folder.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, emptied of everything the previous input left in it.
    const std::filesystem::path& Fresh();
    // Writes the bytes to a file of the folder, making the folders on its way.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;

  private:
    std::filesystem::path _root;
};

}  // namespace galewright::fuzz
