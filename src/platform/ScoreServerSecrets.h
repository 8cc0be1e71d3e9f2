#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace galewright::platform {

class SaveGameFile;

// The player's registrations on score servers: the name registered and the
// token that proves it, one per server. The token is a password in all but
// name, so it is kept only in this encrypted file (the save's format and
// password), never in the preferences or the log.
class ScoreServerSecrets {
  public:
    // One server's registration.
    struct Registration {
        std::string name;
        // Empty while the name could not be registered (see taken).
        std::string token;
        // The server said the name belongs to someone else: no more tries
        // until the player picks another name.
        bool taken = false;
    };

    // The file's name in the data folder.
    static constexpr const char* kFileName = "scores.sav";

    // Secrets kept in this file under this password; nothing is read yet.
    // The key derivation's cost is the save's unless given (tests).
    ScoreServerSecrets(std::filesystem::path file, std::string password,
                       std::uint32_t iterations = 0);
    ~ScoreServerSecrets();
    ScoreServerSecrets(const ScoreServerSecrets&) = delete;
    ScoreServerSecrets& operator=(const ScoreServerSecrets&) = delete;

    // The registration kept for a server (ScoreServerAddress::Origin), if any.
    [[nodiscard]] std::optional<Registration> Find(std::string_view origin);
    // Keeps (or replaces) a server's registration on disk.
    Result<void> Keep(std::string_view origin, const Registration& registration);
    // Forgets a server's registration (its token was refused).
    Result<void> Forget(std::string_view origin);

  private:
    void Load();

    std::unique_ptr<SaveGameFile> _file;
    bool _loaded = false;
};

}  // namespace galewright::platform
