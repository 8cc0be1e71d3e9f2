#pragma once

#include "platform/ui/PrefabInstance.h"
#include "ui/NumberFormat.h"

namespace galewright::damage {
class GameStatManager;
}
namespace galewright::platform::ui {
class Label;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::cityinfo {

// The small panel with the game's running totals: deaths, flood damage and
// structure damage, refreshed every rendered frame.
class CityInfoManager {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/CityInfo/CityInfoPanel";

    // Binds "Panel", "Damage", "Flood" and "Deaths"; throws PrefabError
    // naming a missing one.
    CityInfoManager(platform::ui::PrefabInstance panel, NumberFormat numbers);
    void Init(const damage::GameStatManager& gameStatManager);
    void Refresh();

    platform::ui::Widget& Panel;
    platform::ui::Label& Damage;
    platform::ui::Label& Flood;
    platform::ui::Label& Deaths;

  private:
    platform::ui::PrefabInstance _instance;
    NumberFormat _numbers;
    const damage::GameStatManager* _gameStatManager = nullptr;
};

}  // namespace galewright::ui::cityinfo
