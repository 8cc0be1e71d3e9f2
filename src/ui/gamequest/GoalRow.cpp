#include "ui/gamequest/GoalRow.h"

#include <algorithm>
#include <string_view>

#include "core/signals/QuestSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "progression/Goal.h"
#include "ui/panels/TextExtent.h"

namespace galewright::ui::gamequest {

using platform::ui::Label;
using platform::ui::Toggle;

namespace {

// Where the labels sit in the row: space above the name, between the name
// and the progress line, and below it (reference units).
constexpr float kTop = 4.0f;
constexpr float kGap = 2.0f;
constexpr float kBottom = 4.0f;
// A line of text is this many times its font size high, a little more than
// the fonts' own spacing.
constexpr float kLineHeight = 1.3f;

float TextHeight(const Label& label) {
    const int lines = TextExtent::Lines(label.Text(), label.Size().x, label.FontSize());
    return static_cast<float>(lines) * label.FontSize() * kLineHeight;
}

}  // namespace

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
            if (auto result = GoalResultText(*QuestGoal, _numbers)) {
                Text.SetText(*result);
                Fit();
            }
        });
    Fit();
}

void GoalRow::SetText(const std::string& text) {
    Name.SetText(text);
    Fit();
}

float GoalRow::Height() const {
    return _row.Root().Size().y;
}

void GoalRow::Fit() {
    // A goal without a progress line (a place to pass over, a category to
    // reach) takes no room for one until its result text comes.
    const float name = TextHeight(Name);
    const float line = Text.Text().empty() ? 0.0f : kGap + TextHeight(Text);
    Name.SetHeightKeepingAnchors(name);
    Text.Transform().anchoredPosition.y = -(kTop + name + kGap);
    Text.SetHeightKeepingAnchors(std::max(0.0f, line - kGap));
    _row.Root().SetHeightKeepingAnchors(kTop + name + line + kBottom);
}

void GoalRow::SetChecked(bool on) {
    CheckBox.SetIsOnWithoutNotify(on);
}

void GoalRow::Refresh() {
    if (QuestGoal == nullptr || QuestGoal->completed) return;
    const GoalMeasures m = _measures();
    if (auto text = GoalProgressText(*QuestGoal, m, _numbers)) {
        if (*text != Text.Text()) {
            Text.SetText(std::move(*text));
            Fit();
        }
    }
}

}  // namespace galewright::ui::gamequest
