/*
 * Holds named JSON values in memory and carries them to and from one encrypted file. Load tries
 * the main file, then its backup, then files set aside earlier, and the first that decrypts
 * supplies the values together with their salt, key and iteration count. Save encrypts under that
 * same key, or under a fresh one that Load may already have begun to derive in the background.
 * Load also records why a file must not be written, and Save refuses on that text, so Load has to
 * run first.
 */
#include "platform/SaveGameFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/Concurrency.h"

namespace galewright::platform {

namespace {

constexpr std::string_view kMagic = "GWSAVE01";
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kKeySize = 32;
// 8 + 4 + 16 + 12 = 40 bytes. Save and ReadInto both feed exactly these bytes to GCM as additional
// data, so changing a size or the order makes existing files unreadable.
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + kSaltSize + kNonceSize;
// Refuse absurd iteration counts from a damaged header instead of hanging.
constexpr std::uint32_t kMaxIterations = 10'000'000;

// Frees the context on every way out of ReadInto and Save, the early returns included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

// An empty string means the generator failed, so callers must test for it before using the bytes.
std::string RandomBytes(std::size_t n) {
    std::string bytes(n, '\0');
    if (RAND_bytes(Bytes(bytes), static_cast<int>(n)) != 1) return {};
    return bytes;
}

// Equal password, salt and iteration count give the same key, which is why the file stores the
// last two in its header. The time taken grows with the count, and the count is narrowed to int,
// so ReadInto bounds it before calling.
Result<std::string> DeriveKey(const std::string& password, const std::string& salt,
                              std::uint32_t iterations) {
    std::string key(kKeySize, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(kKeySize), Bytes(key)) != 1) {
        return Fail("cannot derive the save key");
    }
    return key;
}

// A fresh salt and the key it gives; either failure is the save's to report.
Result<std::pair<std::string, std::string>> NewSaltAndKey(const std::string& password,
                                                          std::uint32_t iterations) {
    std::string salt = RandomBytes(kSaltSize);
    if (salt.empty()) return Fail("no random bytes for the save file's salt");
    auto key = DeriveKey(password, salt, iterations);
    if (!key) return Fail(key.Error());
    return std::pair(std::move(salt), std::move(key).Value());
}

// Appends the lowest byte first: 120000 is 0x0001D4C0 and is written as C0 D4 01 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
}

// Needs at least four bytes. Each goes through unsigned char first, because a negative char such
// as 0xD4 would otherwise be sign-extended and set all the bits above it.
std::uint32_t GetU32(std::string_view in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

// The layout a later version writes: "GWSAVE" and a number above 01. Such a
// file is not damaged, only unknown to this version.
bool IsNewerLayout(std::string_view bytes) {
    // The length test comes first because the two digits are read by index below.
    if (bytes.size() < kMagic.size() || bytes.substr(0, 6) != kMagic.substr(0, 6)) return false;
    const char high = bytes[6];
    const char low = bytes[7];
    const auto digit = [](char c) {
        return c >= '0' && c <= '9';
    };
    // "GWSAVE02" gives 2 and counts as newer. "GWSAVE01" gives 1 and is left to the normal checks,
    // while "GWSAVE00" gives 0 and fails the exact comparison of the magic later.
    return digit(high) && digit(low) && (high - '0') * 10 + (low - '0') > 1;
}

}  // namespace

SaveGameFile::SaveGameFile(std::filesystem::path file, Settings settings)
    : _file(std::move(file)), _settings(std::move(settings)) {}

// Everything is worked out in local variables and the members are assigned at the very end, so
// Load can try one candidate after another without a failed one disturbing what is held.
SaveGameFile::ReadResult SaveGameFile::ReadInto(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::error_code ec;
    // When the size cannot be found out, the check is passed over and the read below reports the
    // trouble.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxFileSize) {
        return {Outcome::Unreadable,
                name + " holds " + std::to_string(size) + " bytes, far more than any save file"};
    }
    const auto data = ReadWholeFile(file, kMaxFileSize);
    if (!data) return {Outcome::Unreadable, "cannot read " + file.string()};
    const std::string_view bytes(*data);
    // Tested before the exact magic, since a newer file would otherwise count as unreadable and
    // Load would move it aside.
    if (IsNewerLayout(bytes)) {
        return {Outcome::Newer, name + " was saved by a newer version of Galewright"};
    }
    // The shortest file accepted is 40 + 16 = 56 bytes. This keeps the subtraction for the
    // ciphertext length from wrapping below zero; a file of 100 bytes has 100 - 40 - 16 = 44 bytes
    // of ciphertext.
    if (bytes.size() < kHeaderSize + kTagSize || bytes.substr(0, kMagic.size()) != kMagic) {
        return {Outcome::Unreadable, name + " is not a Galewright save file"};
    }
    const std::uint32_t iterations = GetU32(bytes.substr(kMagic.size(), 4));
    // The tag can be checked only with the key, and the key needs this count, so the count must be
    // bounded before anything has authenticated it.
    if (iterations == 0 || iterations > kMaxIterations) {
        return {Outcome::Unreadable, name + " has a damaged header"};
    }
    std::string salt(bytes.substr(kMagic.size() + 4, kSaltSize));
    const std::string_view nonce = bytes.substr(kMagic.size() + 4 + kSaltSize, kNonceSize);
    const std::string_view header = bytes.substr(0, kHeaderSize);
    const std::string_view cipher =
        bytes.substr(kHeaderSize, bytes.size() - kHeaderSize - kTagSize);
    // A copy, because the call that sets the tag takes a pointer to non-const data.
    std::string tag(bytes.substr(bytes.size() - kTagSize));

    const auto key = DeriveKey(_settings.password, salt, iterations);
    if (!key) return {Outcome::Unreadable, key.Error()};

    CipherContext ctx(EVP_CIPHER_CTX_new());
    // GCM output is as long as its input. The spare 16 bytes leave room for a whole block and keep
    // the buffer from being empty when there is no ciphertext.
    std::string plain(cipher.size() + 16, '\0');
    int written = 0;
    int total = 0;
    // The order matters: the nonce length is set before the key and nonce, the header goes in with
    // a null output as additional data before any ciphertext, and the tag is set before the final
    // call that compares it. The total is saved in the middle because the final call overwrites
    // the written count. The chain stops at the first step that fails.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                            nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key.Value()), Bytes(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &written, Bytes(header),
                          static_cast<int>(header.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), Bytes(plain), &written, Bytes(cipher),
                          static_cast<int>(cipher.size())) == 1 &&
        (total = written, true) &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + total, &written) == 1;
    if (!ok) {
        // Decryption fills the buffer before the tag is compared, so after a failure it may hold
        // unverified text, which is wiped and not parsed.
        OPENSSL_cleanse(plain.data(), plain.size());
        return {Outcome::Unreadable,
                name + " failed its integrity check (damaged, or saved with another password)"};
    }
    plain.resize(static_cast<std::size_t>(total) + static_cast<std::size_t>(written));
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so it fails the same test as a valid array or number.
    auto parsed = nlohmann::ordered_json::parse(plain, nullptr, false);
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!parsed.is_object()) return {Outcome::Unreadable, name + " holds no readable values"};
    // Salt, iteration count and key belong together: Save writes the first two into the header and
    // encrypts with the third. The file's own count therefore replaces the configured one.
    _values = std::move(parsed);
    _salt = std::move(salt);
    _settings.iterations = iterations;
    _key = key.Value();
    return {Outcome::Read, {}};
}

// Returns the new path, or an empty one when the rename failed and the file is still where it was.
std::filesystem::path SaveGameFile::MoveAside(const std::filesystem::path& file) const {
    const std::filesystem::path target = DamagedFileName(file);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    return ec ? std::filesystem::path() : target;
}

// Without an overwrite option copy_file fails when the target exists, so an earlier copy is kept
// and the result is empty.
std::filesystem::path SaveGameFile::KeepCopyAside() const {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return {};
    const std::filesystem::path target = DamagedFileName(_file);
    std::filesystem::copy_file(_file, target, ec);
    return ec ? std::filesystem::path() : target;
}

bool SaveGameFile::RestoreSetAside(const std::vector<std::filesystem::path>& justMoved,
                                   LoadResult& result) {
    const std::string name = _file.filename().string();
    // A bare file name has an empty parent path, which cannot be listed, so the working folder is
    // named explicitly.
    const std::filesystem::path folder =
        _file.has_parent_path() ? _file.parent_path() : std::filesystem::path(".");
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> candidates;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // For a save called "game.sav" this accepts names that begin with "game.sav.damaged-" or
        // "game.sav.bak.damaged-", so both the main file and the backup can come back.
        if (!entry.starts_with(name + ".damaged-") && !entry.starts_with(name + ".bak.damaged-")) {
            continue;
        }
        std::error_code entryError;
        // Files moved by this same load have just failed to read, and trying them again would cost
        // another key derivation each.
        if (!it->is_regular_file(entryError) ||
            std::find(justMoved.begin(), justMoved.end(), it->path()) != justMoved.end()) {
            continue;
        }
        const auto time = it->last_write_time(entryError);
        if (!entryError) candidates.emplace_back(time, it->path());
    }
    // The file saved last holds the latest progress.
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    // Each candidate with a plausible header costs a full key derivation, so the cap bounds how
    // long a start can take. Sorting first makes the newest ones survive the cut.
    if (candidates.size() > kSetAsideTries) candidates.resize(kSetAsideTries);
    for (const auto& [time, candidate] : candidates) {
        if (ReadInto(candidate).outcome != Outcome::Read) continue;
        // The candidate takes the save's name only when that name is free. ReadInto has already
        // loaded its values, so the load counts as restored either way.
        if (!std::filesystem::exists(_file, ec)) std::filesystem::rename(candidate, _file, ec);
        result.restoredFrom = candidate;
        return true;
    }
    return false;
}

// The status stays Missing until a file that exists fails to read, and the later steps use this to
// tell a first start from damage.
SaveGameFile::LoadResult SaveGameFile::Load() {
    LoadResult result;
    _values = nlohmann::ordered_json::object();
    _writeRefusal = _settings.readOnly ? "the save file is only read in this game" : "";
    const bool mayMove = !_settings.readOnly;
    std::error_code ec;
    std::filesystem::path backup = _file;
    backup += ".bak";
    std::vector<std::filesystem::path> moved;
    // An unreadable file is moved out of the way of later saves; one that
    // cannot be moved must not be saved over either.
    const auto setAside = [&](const std::filesystem::path& file) {
        // A read-only game already has its refusal text, so leaving the file alone needs no
        // further note.
        if (!mayMove) return std::filesystem::path();
        std::filesystem::path target = MoveAside(file);
        if (target.empty()) {
            _writeRefusal = "the unreadable file " + file.string() + " could not be set aside";
        } else {
            moved.push_back(target);
        }
        return target;
    };
    // Used for the backup as well: a newer backup also blocks saving, because a save would replace
    // it.
    const auto newer = [&](const ReadResult& read) {
        result.status = LoadStatus::NewerVersion;
        result.problem = read.problem;
        _writeRefusal = "the save file belongs to a newer version of Galewright";
        return result;
    };

    if (std::filesystem::exists(_file, ec)) {
        const ReadResult read = ReadInto(_file);
        if (read.outcome == Outcome::Read) {
            result.status = LoadStatus::Loaded;
            return result;
        }
        if (read.outcome == Outcome::Newer) return newer(read);
        result.status = LoadStatus::Damaged;
        result.problem = read.problem;
        result.movedTo = setAside(_file);
    } else {
        // A crash between removing and renaming cannot happen (rename is
        // atomic), but a player may have deleted the file by hand.
        result.problem = _file.filename().string() + " was missing";
    }
    // Only a file there is a backup; anything else is the save's to report.
    if (std::filesystem::is_regular_file(backup, ec)) {
        const ReadResult read = ReadInto(backup);
        if (read.outcome == Outcome::Read) {
            // The problem text and the moved path from the main file stay in the result, so the
            // player can be told what the backup stood in for.
            result.status = LoadStatus::RecoveredFromBackup;
            return result;
        }
        if (read.outcome == Outcome::Newer) return newer(read);
        // With no main file, the backup's fault is the one worth reporting. With a damaged main
        // file, its own problem text is kept.
        if (result.status == LoadStatus::Missing) {
            result.status = LoadStatus::Damaged;
            result.problem = read.problem;
        }
        setAside(backup);  // keep it for inspection; a later save would replace it
    }
    // Neither file exists, which is a first start and no problem. A file set aside earlier may
    // still be restored below.
    if (result.status == LoadStatus::Missing) result.problem.clear();
    if (mayMove && RestoreSetAside(moved, result)) result.status = LoadStatus::RestoredSetAside;
    // An empty key means no file was read. The task gets its own copies of the password and count,
    // so it does not touch this object's members while it runs.
    if (_key.empty() && _writeRefusal.empty() && !_settings.password.empty()) {
        // The first save needs a key of its own; derived now, off this
        // thread, it is ready long before then instead of stalling a frame.
        _pendingKey = std::async(platform::kOwnThread, NewSaltAndKey, _settings.password,
                                 _settings.iterations);
    }
    return result;
}

// Hands out a copy, so changing it does not alter the store until it is passed to Set.
std::optional<nlohmann::ordered_json> SaveGameFile::Get(std::string_view name) const {
    const auto it = _values.find(name);
    if (it == _values.end()) return std::nullopt;
    return *it;
}

std::vector<std::string> SaveGameFile::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : _values.items()) names.push_back(name);
    return names;
}

// A known name keeps its place in the file's order, and a new one is added at the end.
void SaveGameFile::Set(std::string_view name, nlohmann::ordered_json value) {
    _values[std::string(name)] = std::move(value);
}

Result<void> SaveGameFile::Save() {
    _backupProblem.clear();
    if (!_writeRefusal.empty()) return Fail(_writeRefusal);
    if (_settings.password.empty()) return Fail("no save password is configured");
    if (_key.empty()) {
        // Taking the pending result waits for the derivation if it is still running and leaves the
        // future invalid. If it failed, the next save therefore derives a pair right here.
        auto fresh = _pendingKey.valid() ? _pendingKey.get()
                                         : NewSaltAndKey(_settings.password, _settings.iterations);
        if (!fresh) return Fail(fresh.Error());
        std::tie(_salt, _key) = std::move(fresh).Value();
    }
    // The key stays the same from save to save, and GCM loses its protection when a nonce repeats
    // under one key, so each save draws a new one.
    const std::string nonce = RandomBytes(kNonceSize);
    if (nonce.empty()) return Fail("no random bytes for the save file's nonce");

    std::string out(kMagic);
    PutU32(out, _settings.iterations);
    out += _salt;
    out += nonce;
    // Copied before the ciphertext is appended, so it holds exactly the 40 bytes that ReadInto
    // authenticates.
    const std::string header = out;

    std::string plain = _values.dump();
    std::string cipher(plain.size() + 16, '\0');
    std::string tag(kTagSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int total = 0;
    // Mirrors the chain in ReadInto, except that the tag is fetched after the final call, since it
    // does not exist earlier.
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                            nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(_key), Bytes(nonce)) == 1 &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &written, Bytes(header),
                          static_cast<int>(header.size())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), Bytes(cipher), &written, Bytes(plain),
                          static_cast<int>(plain.size())) == 1 &&
        (total = written, true) &&
        EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher) + total, &written) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            tag.data()) == 1;
    // Wiped before the result is tested, so the plain text is cleared after a failure too.
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!ok) return Fail("cannot encrypt the save file");
    cipher.resize(static_cast<std::size_t>(total) + static_cast<std::size_t>(written));
    out += cipher;
    out += tag;
    // The file on disk is not touched before this point, so every earlier failure leaves it as it
    // was.
    auto replaced = WriteFileAtomically(_file, out, true);
    if (!replaced) return Fail(replaced.Error());
    // A backup that could not be kept does not fail the save; it is noted for BackupProblem.
    _backupProblem = std::move(replaced).Value().backupProblem;
    return {};
}

}  // namespace galewright::platform
