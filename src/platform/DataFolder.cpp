/*
 * Chooses the folder for the game's data from the environment, creates it, and guards it against a
 * second running process. The guard is an flock on a file inside the folder, held for as long as
 * the Lock object keeps its descriptor open. Ensure should come before TryLock, since opening the
 * lock file does not create missing folders.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace galewright::platform {

DataFolder DataFolder::FromEnvironment() {
    // A variable that is set but empty counts as unset, here and in the next two steps.
    if (const char* overridden = std::getenv(kEnvironmentVariable); overridden && *overridden) {
        return DataFolder(overridden);
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return DataFolder(std::filesystem::path(xdg) / "galewright");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return DataFolder(std::filesystem::path(home) / ".local" / "share" / "galewright");
    }
    return DataFolder(std::filesystem::current_path() / "galewright-data");
}

Result<void> DataFolder::Ensure() const {
    std::error_code ec;
    std::filesystem::create_directories(_root, ec);
    if (ec) return Fail("cannot create the data folder " + _root.string() + ": " + ec.message());
    return {};
}

DataFolder::Lock DataFolder::TryLock() const {
    const std::filesystem::path file = File(kLockFileName);
    // O_CLOEXEC keeps a program started through exec from inheriting the descriptor, which would
    // hold the lock after this process let go.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return {-1, Lock::State::Unavailable,
                "cannot open the lock file " + file.string() + ": " + std::strerror(errno)};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close below may overwrite errno.
        const int error = errno;
        std::string holder;
        // The holder wrote its process id; it only makes the message clearer.
        std::array<char, 32> text{};
        const ssize_t n = ::pread(fd, text.data(), text.size() - 1, 0);
        if (n > 0) holder = std::string(text.data(), static_cast<std::size_t>(n));
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) {
            holder.pop_back();
        }
        ::close(fd);
        // EWOULDBLOCK means that someone else holds the lock; other errors say nothing about a
        // holder and count as Unavailable.
        if (error == EWOULDBLOCK) {
            return {-1, Lock::State::HeldElsewhere,
                    "another Galewright" +
                        (holder.empty() ? std::string() : " (process " + holder + ")") +
                        " is using the data folder " + _root.string()};
        }
        return {-1, Lock::State::Unavailable,
                "cannot lock " + file.string() + ": " + std::strerror(error)};
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, since writing "99" and a newline over a longer "12345" would leave "45"
    // behind. A failure is ignored: the lock holds without the id.
    if (::ftruncate(fd, 0) == 0) (void)::pwrite(fd, pid.data(), pid.size(), 0);
    return {fd, Lock::State::Held, {}};
}

DataFolder::Lock::Lock(int fd, State state, std::string problem)
    : _fd(fd), _state(state), _problem(std::move(problem)) {}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
DataFolder::Lock::Lock(Lock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)),
      _state(std::exchange(other._state, State::Unavailable)),
      _problem(std::move(other._problem)) {}

DataFolder::Lock& DataFolder::Lock::operator=(Lock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is let go before the other one is taken over.
        Release();
        _fd = std::exchange(other._fd, -1);
        _state = std::exchange(other._state, State::Unavailable);
        _problem = std::move(other._problem);
    }
    return *this;
}

DataFolder::Lock::~Lock() {
    Release();
}

void DataFolder::Lock::Release() {
    // Closing the only descriptor of the open file lets go of the lock.
    if (_fd >= 0) ::close(_fd);
    // Makes a second Release do nothing, rather than close a number the system may have handed out
    // again.
    _fd = -1;
}

}  // namespace galewright::platform
