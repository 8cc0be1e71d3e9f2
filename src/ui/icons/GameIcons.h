#pragma once

#include <span>
#include <string_view>

namespace galewright::ui::icons {

// One icon of the game: the sprite path the screens name it by, the glyph of
// the shipped icon font it is drawn from, and the largest size, in reference
// pixels, at which a screen shows it.
struct GameIcon {
    std::string_view sprite;
    char32_t codePoint = 0;
    int size = 0;
};

// The icons the screens show: one for every skill ("SkillIcons/<asset
// name>"), the toolbar's and the warned-city marker's ("Sprites/Icons/...").
// They are glyphs of Material Icons (Fonts/MaterialIcons-Regular.ttf), drawn
// into textures once when the window opens, so every icon shares one style.
class GameIcons {
  public:
    GameIcons() = delete;

    // The resource path of the icon font, without its extension.
    static constexpr std::string_view kFont = "Fonts/MaterialIcons-Regular";
    // The icon font's file extension.
    static constexpr std::string_view kFontExtension = ".ttf";

    // Every icon, sprite paths unique.
    [[nodiscard]] static std::span<const GameIcon> All();
    // The icon of a sprite path, or null when no icon has that path.
    [[nodiscard]] static const GameIcon* Find(std::string_view sprite);
};

}  // namespace galewright::ui::icons
