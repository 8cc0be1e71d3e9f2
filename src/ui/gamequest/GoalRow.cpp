#include "ui/gamequest/GoalRow.h"

#include "core/PlayerGameData.h"
#include "core/signals/QuestSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "progression/Goal.h"

namespace galewright::ui::gamequest {

using platform::ui::Label;
using platform::ui::Toggle;

GoalRow::GoalRow(platform::ui::PrefabInstance row, platform::SignalBus& signalBus,
                 Measures measures, NumberFormat numbers)
    : CheckBox(row.Bind<Toggle>("CheckBox")),
      Name(row.Bind<Label>("Name")),
      Text(row.Bind<Label>("Text")),
      _row(std::move(row)),
      _measures(std::move(measures)),
      _numbers(std::move(numbers)) {
    // The player cannot tick a goal: only reaching it does.
    CheckBox.interactable = false;
    _goalComplete = signalBus.Subscribe<signals::GoalCompleteSignal>(
        [this](const signals::GoalCompleteSignal& signal) {
            if (signal.Goal == nullptr || signal.Goal != QuestGoal) return;
            if (auto result = galewright::gamequest::GoalResultText(*QuestGoal)) {
                Text.SetText(*result);
            }
        });
}

void GoalRow::SetText(const std::string& text) {
    Name.SetText(text);
}

void GoalRow::SetChecked(bool on) {
    CheckBox.SetIsOnWithoutNotify(on);
}

void GoalRow::Refresh() {
    if (QuestGoal == nullptr || QuestGoal->completed || !core::PlayerGameData::CurrentQuest) return;
    const galewright::gamequest::GoalMeasures m = _measures();
    if (auto text = galewright::gamequest::GoalProgressText(*QuestGoal, m, _numbers)) {
        if (*text != Text.Text()) Text.SetText(std::move(*text));
    }
}

}  // namespace galewright::ui::gamequest
