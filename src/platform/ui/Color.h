#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace galewright::platform::ui {

// An sRGB colour with straight (not premultiplied) alpha.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    // The same colour with its alpha multiplied by a factor in 0..1.
    [[nodiscard]] Color Faded(float alpha) const;
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Reads a colour written as #RRGGBB, #RRGGBBAA or one of the names the
// labels use (white, black, red, green, blue, yellow, orange, cyan, magenta,
// grey/gray, clear, ...). Case does not matter for names or digits.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace galewright::platform::ui
