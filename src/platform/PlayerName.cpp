/*
 * Turns typed text into the name a profile keeps, in one pass that refuses unreadable or control
 * characters and tidies the spaces.
 */
#include <cstdint>
#include <string>

#include "platform/IGamesService.h"
#include "platform/Utf8.h"

namespace galewright::platform {

Result<std::string> CleanPlayerName(std::string_view typed) {
    std::string name;
    std::size_t letters = 0;
    bool spacePending = false;
    for (std::size_t at = 0; at < typed.size();) {
        const std::size_t length = utf8::ValidLetterBytes(typed, at);
        if (length == 0) return Fail("The name has characters that cannot be read.");
        const auto first = static_cast<unsigned char>(typed[at]);
        if (length == 1 && (first < 0x20 || first == 0x7F)) {
            return Fail("The name has a character that cannot be shown.");
        }
        if (length == 1 && first == ' ') {
            // A space is only remembered here and written when a later letter arrives, so leading
            // and trailing spaces vanish and runs shrink to one: "  Ann   Lee " becomes "Ann Lee",
            // 7 letters.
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
    // Checked after tidying, so dropped spaces don't count, and in characters rather than bytes.
    if (letters > IPlayerProfile::kMaxNameLetters) {
        return Fail("A name has at most " + std::to_string(IPlayerProfile::kMaxNameLetters) +
                    " letters.");
    }
    return name;
}

}  // namespace galewright::platform
