#pragma once

#include <string>
#include <string_view>

namespace galewright::scores {

// A player's secret and what the store keeps of it. The token goes to the
// player once; the store holds only its SHA-256, so a copy of the database
// signs nobody in.
class PlayerToken {
  public:
    PlayerToken() = delete;

    // A new secret: 32 bytes from OpenSSL's generator, base64url without padding.
    static std::string New();
    // A shorter random id for a stored submission (16 bytes, base64url).
    static std::string NewSubmissionId();
    // The token's SHA-256 as 64 lower-case hex digits: what the store keeps.
    static std::string Hash(std::string_view token);
    // True when two hashes are equal, in time that does not depend on where they differ.
    static bool SameHash(std::string_view a, std::string_view b);
};

// The form of a name that decides whether it is taken: ASCII letters folded to
// lower case, everything else as it is, so "Ana" and "ANA" are one player while
// letters outside ASCII are compared exactly.
std::string NameKey(std::string_view name);

}  // namespace galewright::scores
