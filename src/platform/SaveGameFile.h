#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Result.h"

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
// dated name and never overwritten; when neither the file nor its backup can
// be read, the files moved aside earlier are tried again (one saved with
// another password reads once that password is back). A file of a later
// layout ("GWSAVE02" and on) belongs to a newer version of the game: it is
// left exactly as it is and never written.
class SaveGameFile {
  public:
    struct Settings {
        std::string password;
        std::uint32_t iterations = 120000;
        // Only read: nothing is moved aside, restored or saved (another
        // running game owns the file).
        bool readOnly = false;
    };

    enum class LoadStatus {
        Missing,              // no file yet: first start
        Loaded,               // the file was read
        RecoveredFromBackup,  // the file was damaged; the backup was read
        RestoredSetAside,     // neither could be read; a file moved aside earlier was
        Damaged,              // nothing could be read: starting empty
        NewerVersion,         // a newer version's file: left untouched, never saved
    };

    struct LoadResult {
        LoadStatus status = LoadStatus::Missing;
        // What was wrong, for the player and the log (empty when nothing was).
        std::string problem;
        // Where the damaged file was moved (empty when nothing was moved).
        std::filesystem::path movedTo;
        // The file moved aside earlier that was read and put back in place.
        std::filesystem::path restoredFrom;
    };

    // The largest file read: a save holds a few hundred bytes, and anything
    // near this is not one (reading it would only cost the memory).
    static constexpr std::uintmax_t kMaxFileSize = 4U << 20U;
    // How many of the files moved aside earlier are tried again, newest first.
    static constexpr std::size_t kSetAsideTries = 8;

    SaveGameFile(std::filesystem::path file, Settings settings);

    // Reads the file (or its backup, or a file moved aside earlier) into
    // memory; see LoadStatus.
    LoadResult Load();
    // The value stored under the name, if any.
    [[nodiscard]] std::optional<nlohmann::ordered_json> Get(std::string_view name) const;
    // The names of every stored value, in the file's order.
    [[nodiscard]] std::vector<std::string> Names() const;
    // Replaces the value stored under the name (in memory until Save).
    void Set(std::string_view name, nlohmann::ordered_json value);
    // Encrypts every value, the ones this version never asked for included,
    // and replaces the file atomically. Fails (always for a read-only or
    // newer version's file) with the file on disk unchanged.
    Result<void> Save();
    // Why the last save kept no backup of the file before it (the save itself
    // went through); empty when it did.
    [[nodiscard]] const std::string& BackupProblem() const { return _backupProblem; }

    // The file's path.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    // Copies the file as it is now beside it under a dated name, for a file
    // that decrypts but holds a value the game cannot use; the copy survives
    // the next save. Returns the copy's path, empty when nothing was copied.
    [[nodiscard]] std::filesystem::path KeepCopyAside() const;

  private:
    enum class Outcome { Read, Unreadable, Newer };
    struct ReadResult {
        Outcome outcome = Outcome::Unreadable;
        std::string problem;
    };

    // Decrypts and parses one file into _values (nothing changes unless it
    // is read).
    ReadResult ReadInto(const std::filesystem::path& file);
    // Tries the files moved aside earlier, newest first, except those of
    // this load; the first that reads is put back in place.
    bool RestoreSetAside(const std::vector<std::filesystem::path>& justMoved, LoadResult& result);
    std::filesystem::path MoveAside(const std::filesystem::path& file) const;

    std::filesystem::path _file;
    Settings _settings;
    nlohmann::ordered_json _values = nlohmann::ordered_json::object();
    std::string _salt;  // empty until loaded or first saved
    std::string _key;
    // The first save's salt and key, derived on a thread of their own from
    // the load on (valid only while no key is held).
    std::future<Result<std::pair<std::string, std::string>>> _pendingKey;
    // Set when the file on disk must never be written; says why.
    std::string _writeRefusal;
    std::string _backupProblem;
};

}  // namespace galewright::platform
