#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace galewright::platform {

// The save-game store: named JSON values kept together in one encrypted file.
//
// File layout (all integers little-endian):
//   bytes  0..7   magic "GWSAVE01"
//   bytes  8..11  PBKDF2 iteration count (u32)
//   bytes 12..27  salt (16 random bytes, kept for the life of the file)
//   bytes 28..39  GCM nonce (12 random bytes, new on every save)
//   bytes 40..    ciphertext of the UTF-8 JSON object {name: value, ...}
//   last 16 bytes GCM tag
// The key is PBKDF2-HMAC-SHA256(password, salt, iterations), 32 bytes, for
// AES-256-GCM; bytes 0..39 are authenticated as additional data, so any
// change to the header, the ciphertext or the tag is detected, as is a wrong
// password.
//
// Saving writes a temporary file, flushes it and renames it over the old one,
// keeping the previous file as "<name>.bak": a crash mid-save leaves the last
// good file in place. A file that cannot be read back is moved aside under a
// dated name and never overwritten.
class SaveGameFile {
  public:
    struct Settings {
        std::string password;
        std::uint32_t iterations = 120000;
    };

    enum class LoadStatus {
        Missing,              // no file yet: first start
        Loaded,               // the file was read
        RecoveredFromBackup,  // the file was damaged; the backup was read
        Damaged,              // neither could be read: starting empty
    };

    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        // What was wrong, for the player and the log (empty when nothing was).
        std::string problem;
        // Where the damaged file was moved (empty when nothing was moved).
        std::filesystem::path movedTo;
    };

    SaveGameFile(std::filesystem::path file, Settings settings);

    // Reads the file (or its backup) into memory; see LoadStatus.
    LoadResult Load();
    // The value stored under the name, if any.
    [[nodiscard]] std::optional<nlohmann::ordered_json> Get(std::string_view name) const;
    // Replaces the value stored under the name (in memory until Save).
    void Set(std::string_view name, nlohmann::ordered_json value);
    // Encrypts every value and replaces the file atomically. Returns an error
    // text on failure; the file on disk is then unchanged.
    [[nodiscard]] std::optional<std::string> Save();

    // The file's path.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    // Copies the file as it is now beside it under a dated name, for a file
    // that decrypts but holds a value the game cannot use; the copy survives
    // the next save. Returns the copy's path, empty when nothing was copied.
    [[nodiscard]] std::filesystem::path KeepCopyAside() const;

  private:
    // Decrypts and parses one file; returns the problem or nothing.
    std::optional<std::string> ReadInto(const std::filesystem::path& file,
                                        nlohmann::ordered_json& values);
    std::filesystem::path MoveAside(const std::filesystem::path& file) const;
    static std::filesystem::path DatedName(const std::filesystem::path& file);

    std::filesystem::path _file;
    Settings _settings;
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
    std::string _salt;  // empty until loaded or first saved
    std::string _key;
};

}  // namespace galewright::platform
