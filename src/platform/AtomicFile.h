#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace galewright::platform {

// Replaces a file so that a crash at any moment leaves either the old or the
// new contents, never a mix: the bytes go to a temporary file beside it, are
// flushed to disk, and the temporary file is renamed over the target. When
// keepBackup is set, the previous file is kept as "<name>.bak" first.
// Returns an error text on failure, nothing on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target,
                                               std::string_view bytes, bool keepBackup = false);

// Reads a whole file; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace galewright::platform
