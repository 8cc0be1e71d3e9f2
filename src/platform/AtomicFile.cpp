#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes the temporary files of earlier saves of the target that nobody is
// writing: a writer holds its temporary file locked until it is renamed, so
// one that can be locked was left by a save that died.
void RemoveLeftovers(const std::filesystem::path& target, const std::filesystem::path& folder) {
    const std::string prefix = target.filename().string() + ".tmp";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!path.filename().string().starts_with(prefix)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
        ::close(fd);
    }
}

// Keeps the current target as "<name>.bak".
Result<void> KeepBackup(const std::filesystem::path& target) {
    std::error_code ec;
    if (!std::filesystem::exists(target, ec)) return {};
    std::filesystem::path backup = target;
    backup += ".bak";
    // A hard link keeps the old file in place until the rename that follows,
    // so there is no moment without a target file.
    std::filesystem::remove(backup, ec);
    std::filesystem::create_hard_link(target, backup, ec);
    if (!ec) return {};
    std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (!ec) return {};
    return Fail("cannot keep the backup " + backup.string() + ": " + ec.message());
}

}  // namespace

Result<WrittenFile> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                        bool keepBackup) {
    WrittenFile written;
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create folder " + folder.string() + ": " + ec.message());

    std::string name = target.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    const std::filesystem::path temp(name);
    if (fd < 0) return Fail(ErrnoText("cannot create", temp));
    // Held until the rename is done: the mark of a save in progress.
    ::flock(fd, LOCK_EX);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        std::string error = ErrnoText("cannot write", temp);
        ::unlink(temp.c_str());
        ::close(fd);
        return Fail(std::move(error));
    }

    if (keepBackup) {
        if (auto kept = KeepBackup(target); !kept) written.backupProblem = kept.Error();
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        std::string error = ErrnoText("cannot replace", target);
        ::unlink(temp.c_str());
        ::close(fd);
        return Fail(std::move(error));
    }
    ::close(fd);
    SyncFolder(folder);
    RemoveLeftovers(target, folder);
    return written;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file,
                                         std::uintmax_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> result;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uintmax_t>(info.st_size) <= maxBytes) {
        // One byte more than the size tells a file that grew meanwhile.
        std::string data(static_cast<std::size_t>(info.st_size) + 1, '\0');
        std::size_t total = 0;
        bool ok = true;
        for (;;) {
            if (total == data.size()) {
                if (total > maxBytes) {
                    ok = false;
                    break;
                }
                data.resize(std::max<std::size_t>(data.size() * 2, 4096));
            }
            const ssize_t n = ::read(fd, data.data() + total, data.size() - total);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            total += static_cast<std::size_t>(n);
        }
        if (ok && total <= maxBytes) {
            data.resize(total);
            result = std::move(data);
        }
    }
    ::close(fd);
    return result;
}

std::filesystem::path DamagedFileName(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.filename().string() + ".damaged-" + stamp.data();
    std::filesystem::path target = file.parent_path() / base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        target = file.parent_path() / (base + "-" + std::to_string(n));
    }
    return target;
}

}  // namespace galewright::platform
