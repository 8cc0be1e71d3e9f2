/*
 * Turns the game's data folders into one short version string. It first gathers the relative names
 * of the files below them, sorts these, then feeds each name and its contents into a single
 * SHA-256 and keeps the start of the digest as hex. A change to a file's name or contents thus
 * gives another version, and a file that cannot be opened throws.
 */
#include "replay/DataVersion.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <vector>

namespace galewright::replay {

namespace {

// The folders under the assets whose files the simulation's outcome depends
// on; the fonts, pictures, sounds and screen layouts do not change it.
constexpr std::array<const char*, 4> kFolders = {"Maps", "Quests", "Scenes", "Skills"};

struct DigestDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

}  // namespace

std::string DataVersion::Of(const platform::Resources& resources) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const char* folder : kFolders) {
        const fs::path dir = resources.Root() / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::recursive_directory_iterator it(dir, ec), end; it != end && !ec;
             it.increment(ec)) {
            if (it->is_regular_file(ec)) {
                // Names are relative to the root and use forward slashes, so the place where the
                // game is installed does not enter the hash.
                files.push_back(fs::relative(it->path(), resources.Root()).generic_string());
            }
        }
    }
    // Directory iteration has no fixed order; without the sort the same files could give different
    // versions.
    std::sort(files.begin(), files.end());

    std::unique_ptr<EVP_MD_CTX, DigestDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        throw platform::ResourceError("cannot hash the game data: no SHA-256");
    }
    std::vector<char> buffer(1U << 16U);
    for (const std::string& name : files) {
        // The name and a separator go in too, so that moving a file changes the version.
        EVP_DigestUpdate(ctx.get(), name.c_str(), name.size() + 1);
        std::ifstream in(resources.Root() / name, std::ios::binary);
        if (!in) throw platform::ResourceError("cannot read " + name + " to hash the game data");
        // The last read comes up short and ends the loop, but its bytes still count: 70,000 bytes
        // go in as 65,536 and then 4,464.
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx.get(), digest.data(), &size);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Eight digest bytes make 16 digits, high half first: 0xA7 becomes "a7".
    for (unsigned i = 0; i < 8 && i < size; ++i) {
        out.push_back(kHex[digest[i] >> 4U]);
        out.push_back(kHex[digest[i] & 0xFU]);
    }
    return out;
}

}  // namespace galewright::replay
