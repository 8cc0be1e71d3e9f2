#include "platform/SaveGameFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <system_error>

#include "platform/AtomicFile.h"

namespace galewright::platform {

namespace {

constexpr std::string_view kMagic = "GWSAVE01";
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + kSaltSize + kNonceSize;
// Refuse absurd iteration counts from a damaged header instead of hanging.
constexpr std::uint32_t kMaxIterations = 10'000'000;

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

std::string RandomBytes(std::size_t n) {
    std::string bytes(n, '\0');
    if (RAND_bytes(Bytes(bytes), static_cast<int>(n)) != 1) return {};
    return bytes;
}

std::optional<std::string> DeriveKey(const std::string& password, const std::string& salt,
                                     std::uint32_t iterations) {
    std::string key(kKeySize, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(kKeySize), Bytes(key)) != 1) {
        return std::nullopt;
    }
    return key;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFU));
}

std::uint32_t GetU32(std::string_view in) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> buffer{};
    std::strftime(buffer.data(), buffer.size(), "%Y%m%d-%H%M%S", &utc);
    return buffer.data();
}

}  // namespace

SaveGameFile::SaveGameFile(std::filesystem::path file, Settings settings)
    : _file(std::move(file)), _settings(std::move(settings)) {}

std::optional<std::string> SaveGameFile::ReadInto(const std::filesystem::path& file,
                                                  nlohmann::ordered_json& values) {
    const auto data = ReadWholeFile(file);
    if (!data) return "cannot read " + file.string();
    const std::string_view bytes(*data);
    if (bytes.size() < kHeaderSize + kTagSize || bytes.substr(0, kMagic.size()) != kMagic) {
        return file.filename().string() + " is not a Galewright save file";
    }
    const std::uint32_t iterations = GetU32(bytes.substr(kMagic.size(), 4));
    if (iterations == 0 || iterations > kMaxIterations) {
        return file.filename().string() + " has a damaged header";
    }
    std::string salt(bytes.substr(kMagic.size() + 4, kSaltSize));
    const std::string_view nonce = bytes.substr(kMagic.size() + 4 + kSaltSize, kNonceSize);
    const std::string_view header = bytes.substr(0, kHeaderSize);
    const std::string_view cipher =
        bytes.substr(kHeaderSize, bytes.size() - kHeaderSize - kTagSize);
    std::string tag(bytes.substr(bytes.size() - kTagSize));

    const auto key = DeriveKey(_settings.password, salt, iterations);
    if (!key) return "cannot derive the save key";

    CipherContext ctx(EVP_CIPHER_CTX_new());
    std::string plain(cipher.size() + 16, '\0');
    int written = 0;
    int total = 0;
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize),
                            nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(*key), Bytes(nonce)) == 1 &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &written, Bytes(header),
                          static_cast<int>(header.size())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), Bytes(plain), &written, Bytes(cipher),
                          static_cast<int>(cipher.size())) == 1 &&
        (total = written, true) &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                            tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + total, &written) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return file.filename().string() +
               " failed its integrity check (damaged, or saved with another password)";
    }
    plain.resize(static_cast<std::size_t>(total) + static_cast<std::size_t>(written));
    auto parsed = nlohmann::ordered_json::parse(plain, nullptr, false);
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!parsed.is_object()) return file.filename().string() + " holds no readable values";
    values = std::move(parsed);
    _salt = std::move(salt);
    _settings.iterations = iterations;
    _key = *key;
    return std::nullopt;
}

std::filesystem::path SaveGameFile::DatedName(const std::filesystem::path& file) {
    std::filesystem::path target = file;
    target += ".damaged-" + Timestamp();
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        target = file;
        target += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    return target;
}

std::filesystem::path SaveGameFile::MoveAside(const std::filesystem::path& file) const {
    const std::filesystem::path target = DatedName(file);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    return ec ? std::filesystem::path() : target;
}

std::filesystem::path SaveGameFile::KeepCopyAside() const {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return {};
    const std::filesystem::path target = DatedName(_file);
    std::filesystem::copy_file(_file, target, ec);
    return ec ? std::filesystem::path() : target;
}

SaveGameFile::LoadResult SaveGameFile::Load() {
    LoadResult result;
    _values = nlohmann::ordered_json::object();
    std::error_code ec;
    std::filesystem::path backup = _file;
    backup += ".bak";
    if (!std::filesystem::exists(_file, ec)) {
        // A crash between removing and renaming cannot happen (rename is
        // atomic), but a player may have deleted the file by hand.
        if (!std::filesystem::exists(backup, ec)) return result;
        nlohmann::ordered_json values;
        if (!ReadInto(backup, values)) {
            _values = std::move(values);
            result.status = LoadStatus::RecoveredFromBackup;
            result.problem = _file.filename().string() + " was missing";
        }
        return result;
    }
    nlohmann::ordered_json values;
    const auto problem = ReadInto(_file, values);
    if (!problem) {
        _values = std::move(values);
        result.status = LoadStatus::Loaded;
        return result;
    }
    result.problem = *problem;
    result.movedTo = MoveAside(_file);
    result.status = LoadStatus::Damaged;
    if (std::filesystem::exists(backup, ec)) {
        if (!ReadInto(backup, values)) {
            _values = std::move(values);
            result.status = LoadStatus::RecoveredFromBackup;
        } else {
            MoveAside(backup);  // keep it for inspection; a later save would replace it
        }
    }
    return result;
}

std::optional<nlohmann::ordered_json> SaveGameFile::Get(std::string_view name) const {
    const auto it = _values.find(name);
    if (it == _values.end()) return std::nullopt;
    return *it;
}

void SaveGameFile::Set(std::string_view name, nlohmann::ordered_json value) {
    _values[std::string(name)] = std::move(value);
}

std::optional<std::string> SaveGameFile::Save() {
    if (_settings.password.empty()) return "no save password is configured";
    if (_key.empty()) {
        _salt = RandomBytes(kSaltSize);
        if (_salt.empty()) return "no random bytes for the save file's salt";
        auto key = DeriveKey(_settings.password, _salt, _settings.iterations);
        if (!key) return "cannot derive the save key";
        _key = std::move(*key);
    }
    const std::string nonce = RandomBytes(kNonceSize);
    if (nonce.empty()) return "no random bytes for the save file's nonce";

    std::string out(kMagic);
    PutU32(out, _settings.iterations);
    out += _salt;
    out += nonce;
    const std::string header = out;

    std::string plain = _values.dump();
    std::string cipher(plain.size() + 16, '\0');
    std::string tag(kTagSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int total = 0;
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
    OPENSSL_cleanse(plain.data(), plain.size());
    if (!ok) return "cannot encrypt the save file";
    cipher.resize(static_cast<std::size_t>(total) + static_cast<std::size_t>(written));
    out += cipher;
    out += tag;
    return WriteFileAtomically(_file, out, true);
}

}  // namespace galewright::platform
