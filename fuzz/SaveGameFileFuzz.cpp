// The save file's decoder: its header, the authenticated decryption and the
// values inside. The fuzzer cannot forge the integrity tag, so an input is one
// of two things, told apart by its first byte:
//   even: the rest is a whole file as it lies on disk (header and tag damage);
//   odd:  the rest is the plain text of the values, sealed here as the game
//         seals a save, which takes the fuzzer past the tag to the parser.
// A file that loads must keep every value through a save and a second load.

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFolder.h"
#include "platform/SaveGameFile.h"
#include "progression/PlayerData.h"

namespace {

using galewright::fuzz::Check;
using galewright::platform::SaveGameFile;

constexpr std::string_view kPassword = "FuzzSavePassword2024";
constexpr std::string_view kRecordName = "player-save-2.0.0";
// Key derivation is OpenSSL's and only costs time: a header asking for more
// rounds than this is skipped, not read.
constexpr std::uint32_t kMostIterations = 16;

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}

// The file the game would write for this plain text: the layout described in
// SaveGameFile.h, written out independently of the decoder under test, with
// one key-derivation round and a zero salt and nonce.
std::string Seal(std::string_view plain) {
    std::string header("GWSAVE01");
    header += std::string("\x01\x00\x00\x00", 4);
    header += std::string(16 + 12, '\0');
    const std::string salt = header.substr(12, 16);
    const std::string nonce = header.substr(28, 12);
    std::string key(32, '\0');
    Check(PKCS5_PBKDF2_HMAC(kPassword.data(), static_cast<int>(kPassword.size()), Bytes(salt),
                            static_cast<int>(salt.size()), 1, EVP_sha256(),
                            static_cast<int>(key.size()), Bytes(key)) == 1,
          "key derivation");
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    std::string cipher(plain.size() + 16, '\0');
    std::string tag(16, '\0');
    int written = 0;
    int total = 0;
    Check(ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1,
          "cipher set-up");
    Check(EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key), Bytes(nonce)) == 1,
          "cipher key");
    Check(EVP_EncryptUpdate(ctx.get(), nullptr, &written, Bytes(header),
                            static_cast<int>(header.size())) == 1,
          "header as additional data");
    Check(EVP_EncryptUpdate(ctx.get(), Bytes(cipher), &written, Bytes(plain),
                            static_cast<int>(plain.size())) == 1,
          "encryption");
    total = written;
    Check(EVP_EncryptFinal_ex(ctx.get(), Bytes(cipher) + total, &written) == 1, "encryption end");
    cipher.resize(static_cast<std::size_t>(total + written));
    Check(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag.size()),
                              tag.data()) == 1,
          "tag");
    return header + cipher + tag;
}

std::uint32_t IterationsOf(std::string_view file) {
    if (file.size() < 12) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[8 + i])) << (8 * i);
    return v;
}

SaveGameFile::Settings Settings() {
    SaveGameFile::Settings settings;
    settings.password = std::string(kPassword);
    settings.iterations = 1;
    return settings;
}

// Every value the plain text holds must read back as it was written.
void ExpectValues(const SaveGameFile& save, const nlohmann::ordered_json& values) {
    for (const auto& [name, value] : values.items()) {
        const auto stored = save.Get(name);
        Check(stored && *stored == value, "a stored value changed on its way through the file");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static galewright::fuzz::ScratchFolder scratch;
    const bool sealed = (data[0] & 1U) != 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = sealed ? Seal(rest) : std::string(rest);
    if (!sealed && IterationsOf(file) > kMostIterations) return 0;

    const auto path = scratch.Fresh() / "progress.sav";
    scratch.Write("progress.sav", file);
    SaveGameFile save(path, Settings());
    const auto result = save.Load();

    // What the decoder should have found, for the sealed inputs.
    nlohmann::ordered_json expected = nlohmann::ordered_json::parse(rest, nullptr, false);
    if (sealed) {
        Check((result.status == SaveGameFile::LoadStatus::Loaded) == expected.is_object(),
              "a sealed object must load, and nothing else may");
    }
    if (result.status != SaveGameFile::LoadStatus::Loaded) return 0;
    if (sealed) ExpectValues(save, expected);

    // The progress record is read from what the file gave, as the game does.
    if (const auto record = save.Get(kRecordName)) {
        std::vector<std::string> problems;
        (void)galewright::progression::PlayerData::FromJson(*record, problems);
    }

    Check(save.Save().Ok(), "a file that loaded must save");
    SaveGameFile again(path, Settings());
    Check(again.Load().status == SaveGameFile::LoadStatus::Loaded, "a saved file must load");
    if (sealed) ExpectValues(again, expected);
    return 0;
}
