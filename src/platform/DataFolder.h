#pragma once

#include <filesystem>
#include <string>

#include "platform/Result.h"

namespace galewright::platform {

// The game's private data folder, where the save file, the preferences and
// the log live. The environment variable GALEWRIGHT_DATA_DIR overrides it, so
// tests and experiments never touch a real player's files; otherwise it is
// $XDG_DATA_HOME/galewright or ~/.local/share/galewright.
class DataFolder {
  public:
    // Name of the environment variable that overrides the folder.
    static constexpr const char* kEnvironmentVariable = "GALEWRIGHT_DATA_DIR";
    // The file in the folder that a running game holds locked.
    static constexpr const char* kLockFileName = "galewright.lock";

    // One running game's exclusive hold on a data folder, so that a second
    // game started on the same folder cannot overwrite the first one's
    // progress. It is a lock on an open file (flock), which the operating
    // system lets go of when the process ends, however it ends; the lock file
    // itself stays.
    class Lock {
      public:
        enum class State {
            Held,           // this game holds the folder
            HeldElsewhere,  // another running game (or another holder in this one) does
            Unavailable,    // no lock could be taken at all (see Problem)
        };

        // A lock that holds nothing.
        Lock() = default;
        // Takes over the other's hold; the other then holds nothing.
        Lock(Lock&& other) noexcept;
        // Lets go of this hold and takes over the other's.
        Lock& operator=(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        // Lets go of the folder.
        ~Lock();

        // Whether this holds the folder, another does, or no lock was possible.
        [[nodiscard]] State GetState() const { return _state; }
        // True while this holds the folder.
        [[nodiscard]] bool Held() const { return _state == State::Held; }
        // Why the folder is not held, for the log; empty when it is.
        [[nodiscard]] const std::string& Problem() const { return _problem; }

      private:
        friend class DataFolder;
        Lock(int fd, State state, std::string problem);
        void Release();

        int _fd = -1;
        State _state = State::Unavailable;
        std::string _problem;
    };

    // Resolves the folder from the environment (it is not created yet).
    static DataFolder FromEnvironment();
    // Uses the given folder.
    explicit DataFolder(std::filesystem::path root) : _root(std::move(root)) {}

    // The folder itself.
    [[nodiscard]] const std::filesystem::path& Root() const { return _root; }
    // A file inside the folder.
    [[nodiscard]] std::filesystem::path File(const std::string& name) const { return _root / name; }
    // Creates the folder if needed.
    Result<void> Ensure() const;
    // Takes the folder's lock without waiting; the folder must exist. Two
    // locks of one folder exclude each other even within one process.
    [[nodiscard]] Lock TryLock() const;

  private:
    std::filesystem::path _root;
};

}  // namespace galewright::platform
