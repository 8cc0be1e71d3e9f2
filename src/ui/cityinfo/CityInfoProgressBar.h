#pragma once

#include <vector>

#include "platform/ui/PrefabInstance.h"

namespace galewright::platform {
class Random;
}
namespace galewright::platform::ui {
class Image;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class AbilitySkill;
class PlayerDataManager;
}  // namespace galewright::progression

namespace galewright::ui::cityinfo {

// A bar with a value text and a row of ability icons. Its updates are for
// layouts that want them; the game itself does not call them.
class CityInfoProgressBar {
  public:
    // Finds the bar ("Bar", filled horizontally) and the last label named
    // "ValuePercent" under the widget, either of which may be missing, and
    // starts the bar at a random share.
    CityInfoProgressBar(platform::ui::PrefabInstance widget, platform::Random& random);
    void Init(const progression::PlayerDataManager& playerData);
    // The bar at the share and "25.00%" in the label.
    void UpdateValue(float percent);
    // The bar at the share and the value rounded to a whole number.
    void UpdateRawValue(double value, float percent);
    // Shows the icon slot of each owned ability, in the abilities' order.
    void UpdateAbilities();

    std::vector<const progression::AbilitySkill*> Abilities;
    std::vector<platform::ui::Image*> AbilityIcons;
    [[nodiscard]] platform::ui::Image* Bar() const { return _scrollbar; }
    [[nodiscard]] platform::ui::Label* ValueText() const { return _valueText; }

  private:
    platform::ui::PrefabInstance _widget;
    const progression::PlayerDataManager* _playerGameManager = nullptr;
    platform::ui::Image* _scrollbar = nullptr;
    platform::ui::Label* _valueText = nullptr;
};

}  // namespace galewright::ui::cityinfo
