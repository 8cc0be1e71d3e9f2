#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace galewright::platform {

namespace {

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Writes all bytes to a descriptor, retrying short writes.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename in the folder durable.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& target,
                                               std::string_view bytes, bool keepBackup) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();

    std::filesystem::path temp = target;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return ErrnoText("cannot create", temp);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        std::string error = ErrnoText("cannot write", temp);
        ::close(fd);
        std::filesystem::remove(temp, ec);
        return error;
    }
    ::close(fd);

    if (keepBackup && std::filesystem::exists(target, ec)) {
        std::filesystem::path backup = target;
        backup += ".bak";
        // A hard link keeps the old file in place until the rename below, so
        // there is no moment without a target file.
        std::filesystem::remove(backup, ec);
        std::filesystem::create_hard_link(target, backup, ec);
        if (ec) std::filesystem::copy_file(target, backup, ec);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        std::string error = ErrnoText("cannot replace", target);
        std::filesystem::remove(temp, ec);
        return error;
    }
    SyncFolder(folder);
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

}  // namespace galewright::platform
