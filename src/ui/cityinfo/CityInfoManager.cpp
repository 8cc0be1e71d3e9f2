/*
 * Copies the game's running totals into three labels, formatting each number through _numbers;
 * Refresh does nothing until Init has supplied the totals.
 */
#include "ui/cityinfo/CityInfoManager.h"

#include "damage/GameStatManager.h"
#include "platform/ui/Label.h"

namespace galewright::ui::cityinfo {

using platform::ui::Label;
using platform::ui::Widget;

// Members are initialised in declaration order, so the widgets are bound before _instance takes
// over the panel.
CityInfoManager::CityInfoManager(platform::ui::PrefabInstance panel, NumberFormat numbers)
    : Panel(panel.Bind<Widget>("Panel")),
      Damage(panel.Bind<Label>("Damage")),
      Flood(panel.Bind<Label>("Flood")),
      Deaths(panel.Bind<Label>("Deaths")),
      _instance(std::move(panel)),
      _numbers(std::move(numbers)) {
    Panel.SetActive(true);
}

void CityInfoManager::Init(const damage::GameStatManager& gameStatManager) {
    // Only the address is kept, so the totals must outlive the calls to Refresh.
    _gameStatManager = &gameStatManager;
}

void CityInfoManager::Refresh() {
    if (_gameStatManager == nullptr) return;
    const auto set = [](Label& label, std::string text) {
        // An unchanged total leaves its label untouched.
        if (label.Text() != text) label.SetText(std::move(text));
    };
    set(Deaths, "Deaths: " + _numbers.Grouped(_gameStatManager->PopulationKilled.Load()));
    set(Flood, "Flood: " + _numbers.Grouped(_gameStatManager->FloodDamage.Load()));
    set(Damage, "Damage: " + _numbers.Grouped(_gameStatManager->StructureDamage.Load()));
}

}  // namespace galewright::ui::cityinfo
