#pragma once

#include <functional>
#include <string>

#include "gamequest/GoalRows.h"
#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"
#include "ui/NumberFormat.h"
#include "ui/gamequest/GoalTexts.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Label;
class Toggle;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class Goal;
}

namespace galewright::ui::gamequest {

// One row of the quest panel: the goal's check-box with its name, and a line
// with the live progress that becomes the result text once the goal is
// reached. Long texts wrap, and the row grows to hold them.
class GoalRow final : public galewright::gamequest::IGoalRow {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Quest/GoalRow";

    // Binds "CheckBox", "Name" and "Text"; throws PrefabError naming a
    // missing one.
    // measures reads the game's statistics and the tracker's totals.
    using Measures = std::function<GoalMeasures()>;
    GoalRow(platform::ui::PrefabInstance row, platform::SignalBus& signalBus, Measures measures,
            NumberFormat numbers);

    void SetText(const std::string& text) override;
    void SetChecked(bool on) override;
    void SetQuestGoal(const progression::Goal* goal) override { QuestGoal = goal; }
    // The live progress, once per rendered frame.
    void Refresh();
    // The row's height as its texts need it (reference units).
    [[nodiscard]] float Height() const;

    const progression::Goal* QuestGoal = nullptr;
    platform::ui::Toggle& CheckBox;
    platform::ui::Label& Name;
    platform::ui::Label& Text;

  private:
    // Sizes the two labels and the row to the lines of their texts.
    void Fit();

    platform::ui::PrefabInstance _row;
    Measures _measures;
    NumberFormat _numbers;
    platform::Subscription _goalComplete;
};

}  // namespace galewright::ui::gamequest
