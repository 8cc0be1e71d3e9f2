/*
 * Creates a uniquely named folder on construction and deletes it with its contents on destruction.
 */
#include "platform/ScratchFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace galewright::platform {

ScratchFolder::ScratchFolder(const std::filesystem::path& under, std::string_view prefix) {
    std::error_code ec;
    std::filesystem::create_directories(under, ec);
    std::string pattern = (under / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp fills in the X's in place, so pattern holds the real name only after success.
    if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

}  // namespace galewright::platform
