/*
 * Presents one quest as a menu button with its name, goals, reward and completed or locked state.
 * The constructor binds the prefab's parts and measures where the goal list starts in each
 * orientation; Init then fills them from the quest and the player's progress. Text layout sits in
 * a shared TextFit, applied again after Init, after ShowRewardSkills and on each portrait swap. A
 * click on an unlocked button fires PlayScenarioQuestSignal, which the menu controller answers by
 * starting the game.
 */
#include "menu/quests/QuestButton.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/signals/MenuSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "ui/panels/TextExtent.h"

namespace galewright::menu::quests {

using platform::ui::Button;
using platform::ui::Label;
using platform::ui::Widget;

QuestButton::QuestButton(platform::ui::PrefabInstance button)
    : QuestText(button.Bind<Label>("QuestText")),
      SPText(button.Bind<Label>("SPText")),
      RewardSkillsText(button.Bind<Label>("RewardSkillsText")),
      GoalList(button.Bind<Widget>("GoalList")),
      Completed(button.Bind<Widget>("Completed")),
      Locked(button.Bind<Widget>("Locked")),
      LockedHint(button.Bind<Label>("LockedHint")),
      _fit(std::make_shared<TextFit>()),
      _instance(std::move(button)),
      _button(_instance.Bind<Button>(_instance.Root().Name())) {
    _fit->goalList = &GoalList;
    _fit->rewardSkills = &RewardSkillsText;
    // The goals' start in the other arrangement, read by turning the list
    // alone for a moment (it has no lines under it yet).
    const bool portrait = GoalList.Portrait();
    // Index 1 holds the portrait start and index 0 the landscape one; Apply reads them the same
    // way.
    _fit->goalTop[portrait ? 1 : 0] = GoalList.Transform().anchoredPosition.y;
    GoalList.SetPortrait(!portrait);
    _fit->goalTop[portrait ? 0 : 1] = GoalList.Transform().anchoredPosition.y;
    GoalList.SetPortrait(portrait);
    // The callback holds its own share of the TextFit rather than this, so the layout data lives
    // as long as the callback does.
    _instance.Root().AddPortraitSwap([fit = _fit] { fit->Apply(); });
}

void QuestButton::TextFit::Apply() const {
    // Each line is as tall as its wrapped text; the list stacks them.
    const float width = std::max(1.0f, goalList->Size().x * 0.85f);
    // Goals and list children are paired by position, and the loop stops at the shorter of the
    // two.
    for (std::size_t i = 0; i < goals.size() && i < goalList->Children().size(); ++i) {
        Widget& item = *goalList->Children()[i];
        const auto* line = dynamic_cast<const Label*>(item.Child(0));
        if (!line) continue;
        const int lines = ui::TextExtent::Lines(goals[i], width, line->FontSize());
        // Each line takes 1.3 times the font size, so two lines at size 20 give a height of 52.
        item.SetHeightKeepingAnchors(static_cast<float>(lines) * line->FontSize() * 1.3f);
    }
    // Starting from the measured position each time keeps repeated calls from pushing the list
    // further down.
    float top = goalTop[goalList->Portrait() ? 1 : 0];
    // The goals start below the skills' line (one or two lines of it) when
    // they lie under it rather than beside it.
    const std::string& skills = rewardSkills->Text();
    const bool beside =
        goalList->CanvasRect().x >= rewardSkills->CanvasRect().x + rewardSkills->CanvasRect().width;
    if (!skills.empty() && !beside) {
        const int lines =
            ui::TextExtent::Lines(skills, rewardSkills->Size().x, rewardSkills->FontSize());
        // A smaller y lies lower. One line of skills at size 20 moves the goals down by 26 plus a
        // gap of 4, 30 in all.
        top -= static_cast<float>(lines) * rewardSkills->FontSize() * 1.3f + 4.0f;
    }
    goalList->Transform().anchoredPosition.y = top;
}

// Call this once for each button, with a non-null quest: goal lines are added to those already
// there. The player data and the signal bus are kept by address and must outlive their use here.
void QuestButton::Init(core::GameScenario scenario, std::shared_ptr<progression::Quest> quest,
                       platform::SignalBus& signalBus,
                       const progression::PlayerDataManager& playerData,
                       const GoalItemFactory& goalItemFactory) {
    Scenario = scenario;
    Quest = std::move(quest);
    _playerData = &playerData;
    QuestText.SetText(Quest->questName);

    const bool done = playerData.QuestCompleted(Quest->id);
    // Unlocked reads Quest and _playerData, so both must be set before this call.
    const bool open = Unlocked();
    _button.SetInteractable(open);
    if (open) {
        _click = _button.Clicked().Add([this, &signalBus] {
            // A quest starts once, however fast the taps come.
            _button.SetInteractable(false);
            signalBus.Fire(signals::PlayScenarioQuestSignal{Scenario, Quest});
        });
    }
    // The result is written into the shared quest object, and its goals are marked done or not
    // done together.
    Quest->completed = done;
    for (auto& goal : Quest->goals) goal.completed = done;
    Completed.SetActive(done);
    Locked.SetActive(!open);
    if (!open) {
        // A locked quest names the quest that opens it.
        const auto& quests =
            Quest->id > 100 ? playerData.GlobalWarmingQuests() : playerData.RealisticQuests();
        // Ids run in sequence within a scenario, so quest 102 looks for 101 in the global-warming
        // list and quest 3 looks for 2 in the realistic one. If none is found, the hint keeps its
        // text.
        const std::int32_t before = Quest->id - 1;
        const auto it = std::find_if(quests.begin(), quests.end(),
                                     [before](const auto& q) { return q->id == before; });
        if (it != quests.end()) {
            LockedHint.SetText(fmt::format(kLockedHintFormat, (*it)->questName));
        }
    }
    // A reward of one point reads in the singular.
    SPText.SetText(done                      ? std::string(kNoRewardText)
                   : Quest->skillPoints == 1 ? std::string("1 Hurricane Point")
                                             : fmt::format(kRewardFormat, Quest->skillPoints));

    for (const auto& goal : Quest->goals) {
        Label& line = goalItemFactory(GoalList);
        line.SetText(std::string(kGoalPrefix) + goal.name);
        // Names are recorded in the order their lines are created, which Apply relies on to pair
        // them.
        _fit->goals.push_back(goal.name);
    }
    _fit->Apply();
}

void QuestButton::ShowRewardSkills(const std::vector<std::string>& skillNames) {
    std::string text;
    // Two names A and B read "+ A, B"; an empty list gives empty text, for which Apply reserves no
    // room.
    for (const std::string& name : skillNames) text += (text.empty() ? "+ " : ", ") + name;
    RewardSkillsText.SetText(text);
    _fit->Apply();
}

bool QuestButton::Unlocked() const {
    if (!Quest) return false;
    // Ids 1 and 101 open their scenarios and need nothing before them; any other quest needs the
    // one with the preceding id completed.
    if (Quest->id == 1 || Quest->id == 101) return true;
    return _playerData && _playerData->QuestCompleted(Quest->id - 1);
}

}  // namespace galewright::menu::quests
