/*
 * Shows a share or a raw value on a bar and label, either of which may be absent, and pairs
 * ability icons with the skills a player owns.
 */
#include "ui/cityinfo/CityInfoProgressBar.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/AbilitySkill.h"
#include "progression/PlayerDataManager.h"

namespace galewright::ui::cityinfo {

using platform::ui::Image;
using platform::ui::Label;

CityInfoProgressBar::CityInfoProgressBar(platform::ui::PrefabInstance widget,
                                         platform::Random& random)
    : _widget(std::move(widget)) {
    for (Label* label : _widget.Root().FindAllOfType<Label>()) {
        if (label->Name() == "ValuePercent") _valueText = label;
    }
    // The pointer is also null when "Bar" names a widget that is not an Image.
    _scrollbar = dynamic_cast<Image*>(_widget.Root().FindByName("Bar"));
    if (_scrollbar) _scrollbar->SetFillAmount(random.Value());
}

void CityInfoProgressBar::Init(const progression::PlayerDataManager& playerData) {
    _playerGameManager = &playerData;
}

// The argument is a share, not a percentage: 0.256 prints as "25.60%".
void CityInfoProgressBar::UpdateValue(float percent) {
    if (_scrollbar) _scrollbar->SetFillAmount(percent);
    if (_valueText) _valueText->SetText(fmt::format("{:.2f}%", percent * 100.0f));
}

void CityInfoProgressBar::UpdateRawValue(double value, float percent) {
    if (_scrollbar) _scrollbar->SetFillAmount(percent);
    // Rounding first sends halves away from zero, so 2.5 shows as 3; the format alone would give
    // 2.
    if (_valueText) _valueText->SetText(fmt::format("{:.0f}", std::round(value)));
}

void CityInfoProgressBar::UpdateAbilities() {
    // Every slot is hidden first, so an icon shown earlier does not linger once its skill is no
    // longer owned.
    for (Image* icon : AbilityIcons) {
        if (icon) icon->SetActive(false);
    }
    if (_playerGameManager == nullptr) return;
    for (std::size_t i = 0; i < Abilities.size() && i < AbilityIcons.size(); ++i) {
        if (AbilityIcons[i] == nullptr || !_playerGameManager->HasSkill(Abilities[i])) continue;
        AbilityIcons[i]->SetActive(true);
        AbilityIcons[i]->sprite = Abilities[i]->icon;
    }
}

}  // namespace galewright::ui::cityinfo
