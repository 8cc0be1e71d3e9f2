/*
 * Fills and wires the two panels that end a quest, one for success and one for failure. Each Init
 * writes the texts, replaces the button handlers and starts the fade-in; the success panel also
 * records the completion in the player's data. The buttons act through the game manager or by
 * firing signals on the bus. Learned skills and advice come through separate calls that touch only
 * their own label.
 */
#include "ui/gamequest/QuestResultPanels.h"

#include <fmt/format.h>

#include <vector>

#include "core/GameManager.h"
#include "core/signals/GameSignals.h"
#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/SkillCatalogue.h"
#include "ui/panels/FadeHelper.h"

namespace galewright::ui::gamequest {

using platform::ui::Button;
using platform::ui::Label;

namespace {

// Both panels fade in over a second when they appear; the delay after the
// fade changes nothing on screen.
constexpr float kFadeDuration = 1.0f;
constexpr float kFadeDelay = 5.0f;

// A null quest gives an empty name, so both titles can be built without one.
std::string QuestName(const progression::Quest* quest) {
    return quest ? quest->questName : std::string();
}

}  // namespace

// The base takes the prefab first, so the widgets are bound through Panel() and not the moved-from
// parameter.
QuestCompleted::QuestCompleted(platform::ui::PrefabInstance panel)
    : BaseUI(std::move(panel)),
      QuestTest(Panel().Bind<Label>("QuestTest")),
      SkillPointsEarnedText(Panel().Bind<Label>("SkillPointsEarnedText")),
      SkillsLearnedText(Panel().Bind<Label>("SkillsLearnedText")),
      ContinueButton(Panel().Bind<Button>("ContinueButton")),
      SummaryButton(Panel().Bind<Button>("SummaryButton")),
      _story(Root()) {}

void QuestCompleted::Init(platform::SignalBus& signalBus, core::GameManager& gameManager,
                          progression::PlayerDataManager& playerData,
                          const progression::Quest* quest, const UiContext& ui) {
    // The points this completion pays: none when the quest was done before.
    const bool before = !quest || playerData.QuestCompleted(quest->id);
    // A first completion worth 3 points shows "3"; a repeat, or a null quest, shows "0". This must
    // be settled before CompleteQuest below, after which the quest would count as done before.
    SkillPointsEarnedText.SetText(before ? "0" : fmt::format("{}", quest->skillPoints));
    QuestTest.SetText("Quest " + QuestName(quest) + " Completed!");
    if (quest) playerData.CompleteQuest(*quest);

    // Emptied first so that a second Init does not leave two handlers on one button. The handlers
    // hold the manager and the bus by reference, so both must outlive these subscriptions.
    _subscriptions.Clear();
    _subscriptions.Add(ContinueButton.Clicked().Add([this, &gameManager] {
        // Disabled before leaving, so a second click cannot ask for the main menu again.
        ContinueButton.SetInteractable(false);
        gameManager.MainMenu();
    }));
    _subscriptions.Add(SummaryButton.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SummaryToggleSignal{}); }));
    FadeHelper::FadeInGroup(ui, Root(), Root(), kFadeDelay, kFadeDuration);
}

void QuestCompleted::ShowSkillsLearned(const std::vector<std::string>& skillNames) {
    std::string names;
    for (std::size_t i = 0; i < skillNames.size(); ++i) {
        // The last name is joined with "and", earlier ones with commas: three names read "A, B and
        // C", two read "A and B", and one stands alone. An empty list clears the label.
        if (i > 0) names += i + 1 == skillNames.size() ? " and " : ", ";
        names += skillNames[i];
    }
    SkillsLearnedText.SetText(names.empty() ? std::string() : "Your storm now has " + names);
}

QuestFailed::QuestFailed(platform::ui::PrefabInstance panel)
    : BaseUI(std::move(panel)),
      QuestTest(Panel().Bind<Label>("QuestTest")),
      AdviceText(Panel().Bind<Label>("AdviceText")),
      ContinueButton(Panel().Bind<Button>("ContinueButton")),
      SummaryButton(Panel().Bind<Button>("SummaryButton")),
      ResetButton(Panel().Bind<Button>("ResetButton")),
      OpenSkillTreeButton(Panel().Bind<Button>("OpenSkillTreeButton")),
      _story(Root()) {}

void QuestFailed::Init(platform::SignalBus& signalBus, core::GameManager& gameManager,
                       const progression::Quest* quest, const std::string& reason,
                       const UiContext& ui) {
    QuestTest.SetText("Quest " + QuestName(quest) + " Failed.  " + reason);
    _subscriptions.Clear();
    _subscriptions.Add(ContinueButton.Clicked().Add([&gameManager] { gameManager.MainMenu(); }));
    _subscriptions.Add(SummaryButton.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SummaryToggleSignal{}); }));
    // The skill tree opens over the panel, which waits for the retry.
    _subscriptions.Add(OpenSkillTreeButton.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SkillTreeUIToggleSignal{}); }));
    // The button is disabled before the signal goes out, so one panel asks for one reset. Close
    // comes last, once Fire has returned.
    _subscriptions.Add(ResetButton.Clicked().Add([this, &signalBus] {
        ResetButton.SetInteractable(false);
        signalBus.Fire(signals::GameResetSignal{});
        // The panel's widgets go at the tree's next clean-up, so this click
        // handler may close its own panel.
        Close();
    }));
    FadeHelper::FadeInGroup(ui, Root(), Root(), kFadeDelay, kFadeDuration);
}

void QuestFailed::ShowAdvice(const std::string& advice) {
    AdviceText.SetText(advice);
}

}  // namespace galewright::ui::gamequest
