#pragma once

#include <map>
#include <string>
#include <string_view>

namespace galewright::platform {
class Resources;
}
namespace galewright::platform::ui {
class Image;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class BaseSkill;
}

namespace galewright::ui::skilltree {

// Puts a skill's icon on an image: a glyph of the shipped icon font (see
// GameIcons) or a picture among the assets. A skill with neither, or a game
// whose icon font is missing, is drawn as the image's plain colour with the
// skill's initials on it, so a missing icon never shows as a hole or fails
// the screen.
class SkillIcons {
  public:
    explicit SkillIcons(const platform::Resources& resources) : _resources(resources) {}

    // Shows the skill's picture on the image, or its initials on the label
    // (which may be absent) when there is no picture.
    void Show(const progression::BaseSkill& skill, platform::ui::Image& image,
              platform::ui::Label* initials) const;
    // Whether a sprite path is an icon of the icon font (and the font is
    // among the assets) or a picture among the assets.
    [[nodiscard]] bool HasPicture(std::string_view sprite) const;

    // Up to two capital letters from the name's words ("Too Little, Too
    // Late" gives "TL"); a name of one word gives its first two letters.
    [[nodiscard]] static std::string Initials(std::string_view name);

  private:
    [[nodiscard]] bool HasFile(std::string_view resourcePath, std::string_view extension) const;

    const platform::Resources& _resources;
    mutable std::map<std::string, bool, std::less<>> _known;
};

}  // namespace galewright::ui::skilltree
