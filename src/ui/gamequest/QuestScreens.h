#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "gamequest/GoalRows.h"
#include "ui/NumberFormat.h"
#include "ui/UiContext.h"
#include "ui/gamequest/AreaIndicatorController.h"
#include "ui/gamequest/GoalRow.h"

namespace galewright::damage {
class GameStatManager;
}
namespace galewright::gamequest {
class CurrentQuest;
}
namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class PrefabLoader;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::gamequest {

// Makes the quest's goal rows under the goal container of the HUD and keeps
// them for the scene; refreshes their progress once per rendered frame.
class GoalRowFactory final : public galewright::gamequest::IGoalRowFactory {
  public:
    GoalRowFactory(platform::ui::PrefabLoader& prefabs, platform::ui::Widget& goalContainer,
                   platform::SignalBus& signalBus, const damage::GameStatManager& stats,
                   const galewright::gamequest::CurrentQuest& currentQuest, NumberFormat numbers);
    galewright::gamequest::IGoalRow& CreateGoalRow() override;
    void Refresh();
    [[nodiscard]] const std::deque<GoalRow>& Rows() const { return _rows; }

  private:
    [[nodiscard]] GoalMeasures Measures() const;

    platform::ui::PrefabLoader& _prefabs;
    platform::ui::Widget& _container;
    platform::SignalBus& _signalBus;
    const damage::GameStatManager& _stats;
    const galewright::gamequest::CurrentQuest& _currentQuest;
    NumberFormat _numbers;
    std::deque<GoalRow> _rows;
};

// Makes the goal-area markers in the effects container; they follow the
// camera every rendered frame until removed.
class AreaMarkerFactory final : public galewright::gamequest::IAreaMarkerFactory {
  public:
    AreaMarkerFactory(platform::ui::PrefabLoader& prefabs, platform::ui::Widget& container,
                      const UiContext& ui);
    [[nodiscard]] std::shared_ptr<progression::IAreaMarker> CreateMarker(float x, float y) override;
    void Refresh();
    // The markers still on the map.
    [[nodiscard]] std::size_t Shown() const;

  private:
    platform::ui::PrefabLoader& _prefabs;
    platform::ui::Widget& _container;
    UiContext _ui;
    std::vector<std::shared_ptr<AreaIndicatorController>> _markers;
};

}  // namespace galewright::ui::gamequest
