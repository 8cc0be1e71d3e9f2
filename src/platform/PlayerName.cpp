#include <cstdint>
#include <string>

#include "platform/IGamesService.h"

namespace galewright::platform {

namespace {

// The length in bytes of the UTF-8 letter starting at `at`, or 0 when the
// bytes there are not one.
std::size_t LetterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80) {
        length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

Result<std::string> CleanPlayerName(std::string_view typed) {
    std::string name;
    std::size_t letters = 0;
    bool spacePending = false;
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t length = LetterLength(typed, at);
        if (length == 0) return Fail("The name has characters that cannot be read.");
        const auto first = static_cast<unsigned char>(typed[at]);
        if (length == 1 && (first < 0x20 || first == 0x7F)) {
            return Fail("The name has a character that cannot be shown.");
        }
        if (length == 1 && first == ' ') {
            spacePending = !name.empty();
        } else {
            if (spacePending) {
                name += ' ';
                ++letters;
                spacePending = false;
            }
            name.append(typed.substr(at, length));
            ++letters;
        }
        at += length;
    }
    if (name.empty()) return Fail("A name needs at least one letter.");
    if (letters > IPlayerProfile::kMaxNameLetters) {
        return Fail("A name has at most " + std::to_string(IPlayerProfile::kMaxNameLetters) +
                    " letters.");
    }
    return name;
}

}  // namespace galewright::platform
