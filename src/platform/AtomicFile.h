#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace galewright::platform {

// What a successful atomic write has to tell besides its success.
struct WrittenFile {
    // Why the previous file was not kept as a backup; empty when it was, or
    // when no backup was asked for or there was nothing to keep.
    std::string backupProblem;
};

// Replaces a file so that a crash at any moment leaves either the old or the
// new contents, never a mix: the bytes go to a temporary file beside it, are
// flushed to disk, and the temporary file is renamed over the target. Every
// call writes a temporary file of its own name and holds a lock on it while
// it writes, so two processes saving the same file never write into one
// temporary file, and the leftovers of a crash (which nobody holds) are
// removed by the next save. When keepBackup is set, the previous file is kept
// as "<name>.bak" first; a backup that cannot be kept does not stop the save,
// and the written file's backupProblem then says why.
Result<WrittenFile> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                        bool keepBackup = false);

// Reads a whole file with one allocation of its size; nothing when it does
// not exist, is not a plain file, cannot be read or holds more than maxBytes.
std::optional<std::string> ReadWholeFile(
    const std::filesystem::path& file,
    std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

// A free name beside a file for setting it aside unread: "<name>.damaged-"
// and the time in UTC, with a counter when that name is taken already.
std::filesystem::path DamagedFileName(const std::filesystem::path& file);

}  // namespace galewright::platform
