/*
 * Turns colour text into RGBA bytes and fades a colour's alpha. ParseColor treats text starting
 * with # as hex digits, read in pairs through HexDigit, and looks up other text in a fixed table
 * of names. Text that fits neither form gives an empty optional rather than a default colour.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace galewright::platform::ui {

namespace {

// Names must be lower case here, because ParseColor lowers its input before comparing.
constexpr std::array<std::pair<std::string_view, Color>, 16> kNamed{{
    {"white", {255, 255, 255, 255}},
    {"black", {0, 0, 0, 255}},
    {"red", {255, 0, 0, 255}},
    {"green", {0, 255, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"orange", {255, 128, 0, 255}},
    {"purple", {160, 32, 240, 255}},
    {"cyan", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},
    {"lightblue", {173, 216, 230, 255}},
    {"darkblue", {0, 0, 139, 255}},
    {"brown", {165, 42, 42, 255}},
    {"clear", {0, 0, 0, 0}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

Color Color::Faded(float alpha) const {
    // The clamp keeps the product within 0..255; an alpha of 255 faded by 0.5 is 127.5 and rounds
    // to 128.
    const float scaled = static_cast<float>(a) * std::clamp(alpha, 0.0f, 1.0f);
    return {r, g, b, static_cast<std::uint8_t>(std::lround(scaled))};
}

std::optional<Color> ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view digits = text.substr(1);
        // Both lengths are even, so digits[i + 1] below stays in range; six digits leave alpha at
        // 255.
        if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
        std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const int hi = HexDigit(digits[i]);
            const int lo = HexDigit(digits[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // The pair "F8" gives 15 * 16 + 8 = 248.
            channels.at(i / 2) = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, color] : kNamed) {
        if (name == lower) return color;
    }
    return std::nullopt;
}

}  // namespace galewright::platform::ui
