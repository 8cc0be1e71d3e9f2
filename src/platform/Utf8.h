#pragma once

#include <cstddef>
#include <string_view>

// Letters (code points) of UTF-8 text, for everything the player sees counted
// in letters: a field's limit and caret, a name's length, a line's width.
namespace galewright::platform::utf8 {

// True for a byte that continues a letter rather than starting one.
[[nodiscard]] constexpr bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// Letters in the text, counted by their first bytes.
[[nodiscard]] constexpr std::size_t CountLetters(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        if (!IsContinuation(byte)) ++count;
    }
    return count;
}

// The byte just past the letter that starts at a byte.
[[nodiscard]] constexpr std::size_t NextLetter(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && IsContinuation(text[at])) ++at;
    return at;
}

// The first byte of the letter that ends at a byte.
[[nodiscard]] constexpr std::size_t PreviousLetter(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(text[at])) --at;
    return at;
}

// The length in bytes of the well-formed letter starting at `at`, or 0 when
// the bytes there are not one (a stray continuation, a bad lead, a cut end).
[[nodiscard]] constexpr std::size_t ValidLetterBytes(std::string_view text, std::size_t at) {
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
        if (!IsContinuation(text[at + i])) return 0;
    }
    return length;
}

}  // namespace galewright::platform::utf8
