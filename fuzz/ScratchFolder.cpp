/*
 * Holds one uniquely named temporary directory for the object's lifetime; emptying it deletes the
 * entries but keeps the directory, so its path stays the same from input to input.
 */
#include "fuzz/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/FuzzCheck.h"

namespace galewright::fuzz {

ScratchFolder::ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "galewright-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) Fail("cannot make a scratch folder");
    _root = buffer.data();
}

ScratchFolder::~ScratchFolder() {
    // The error-code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
}

const std::filesystem::path& ScratchFolder::Fresh() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_root, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
        if (ec) Fail("cannot empty the scratch folder");
    }
    return _root;
}

void ScratchFolder::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const auto file = _root / relative;
    std::error_code ec;
    // An error here goes unread because a missing parent leaves the stream unopened, which the
    // check below catches.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write into the scratch folder");
}

}  // namespace galewright::fuzz
