#include "ui/gamequest/QuestResultPanels.h"

#include <fmt/format.h>

#include <vector>

#include "core/GameManager.h"
#include "core/PlayerGameData.h"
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

std::string QuestName() {
    const auto& quest = core::PlayerGameData::CurrentQuest;
    return quest ? quest->questName : std::string();
}

// A skill that helps a storm live longer, and what it does for it.
struct Helper {
    const char* asset;
    const char* effect;
};
constexpr Helper kWarmWaterFeeding{"WarmWaterFeeding", "makes it grow on warm water"};
constexpr Helper kVaporSiphon{"VaporSiphon", "makes it grow on water-vapour clouds"};
constexpr Helper kDeepWarmWater{"DeepWarmWater", "makes it outgrow the drag of coastal cities"};
constexpr Helper kVaporEngine{"VaporEngine", "makes it grow faster on clouds"};
constexpr Helper kGulfStreamFury{"GulfStreamFury", "makes it grow much faster on warm water"};
constexpr Helper kMoistureConveyor{"MoistureConveyor", "makes it grow much faster on clouds"};
constexpr Helper kLandfallEndurance{"LandfallEndurance", "makes it last longer over land"};
constexpr Helper kInlandReach{"InlandReach", "carries it far inland"};

// The skills to suggest for each way of dying, the most needed first: the
// growth a new player lacks comes before what a strong storm adds.
const std::vector<Helper>& HelpersFor(StormEnd::Cause cause) {
    static const std::vector<Helper> land{kWarmWaterFeeding, kVaporSiphon,     kLandfallEndurance,
                                          kDeepWarmWater,    kVaporEngine,     kInlandReach,
                                          kGulfStreamFury,   kMoistureConveyor};
    static const std::vector<Helper> cold{kWarmWaterFeeding, kVaporSiphon,    kDeepWarmWater,
                                          kVaporEngine,      kGulfStreamFury, kMoistureConveyor};
    static const std::vector<Helper> weak{kWarmWaterFeeding, kDeepWarmWater,  kVaporSiphon,
                                          kVaporEngine,      kGulfStreamFury, kMoistureConveyor};
    switch (cause) {
        case StormEnd::Cause::OverLand:
            return land;
        case StormEnd::Cause::ColdWater:
            return cold;
        case StormEnd::Cause::TooWeak:
            break;
    }
    return weak;
}

std::string Points(std::int32_t n) {
    return fmt::format("{} {}", n, n == 1 ? "point" : "points");
}

}  // namespace

StormEnd::Cause StormEnd::CauseOf(bool overLand, bool overWarmWater) {
    if (overLand) return Cause::OverLand;
    return overWarmWater ? Cause::TooWeak : Cause::ColdWater;
}

std::string StormEnd::Reason(Cause cause) {
    switch (cause) {
        case Cause::OverLand:
            return "Your storm died over land.";
        case Cause::ColdWater:
            return "Your storm died over cold water.";
        case Cause::TooWeak:
            break;
    }
    return "Your storm was too weak to grow.";
}

std::string StormEnd::Advice(Cause cause, const progression::PlayerDataManager& progress,
                             const progression::SkillCatalogue& skills,
                             const progression::Quest* playing) {
    std::string advice;
    switch (cause) {
        case Cause::OverLand:
            advice = "Land drains a storm: grow it at sea before landfall.";
            break;
        case Cause::ColdWater:
            advice = "Cold water drains a storm: keep it on the warm water.";
            break;
        case Cause::TooWeak:
            advice = "Coastal cities drain a storm that grows too slowly.";
            break;
    }
    for (const Helper& helper : HelpersFor(cause)) {
        const progression::BaseSkill* skill = skills.Find(helper.asset);
        if (skill == nullptr || progress.HasSkill(skill)) continue;
        std::string how;
        if (const progression::Quest* giver = progress.RewardingQuest(helper.asset)) {
            how = playing && giver->id == playing->id
                      ? "completing this quest gives it"
                      : fmt::format("the {} quest gives it", giver->questName);
        } else if (!progress.PrerequisitesMet(skill)) {
            // Out of reach for now: the skill tree shows it locked.
            continue;
        } else if (progress.CanPurchaseSkill(skill)) {
            how = "buy it in the skill tree for " + Points(skill->cost);
        } else {
            how = "it costs " + Points(skill->cost) + " in the skill tree";
        }
        advice += fmt::format(" {} {}: {}.", skill->skillName, helper.effect, how);
        break;
    }
    return advice;
}

QuestCompleted::QuestCompleted(platform::ui::PrefabInstance panel)
    : BaseUI(std::move(panel)),
      QuestTest(Panel().Bind<Label>("QuestTest")),
      SkillPointsEarnedText(Panel().Bind<Label>("SkillPointsEarnedText")),
      SkillsLearnedText(Panel().Bind<Label>("SkillsLearnedText")),
      ContinueButton(Panel().Bind<Button>("ContinueButton")),
      SummaryButton(Panel().Bind<Button>("SummaryButton")) {}

void QuestCompleted::Init(platform::SignalBus& signalBus, core::GameManager& gameManager,
                          progression::PlayerDataManager& playerData, const UiContext& ui) {
    const auto quest = core::PlayerGameData::CurrentQuest;
    // The points this completion pays: none when the quest was done before.
    const bool before = !quest || playerData.QuestCompleted(quest->id);
    SkillPointsEarnedText.SetText(before ? "0" : fmt::format("{}", quest->skillPoints));
    QuestTest.SetText("Quest " + QuestName() + " Completed!");
    if (quest) playerData.CompleteQuest(*quest);

    _subscriptions.Clear();
    _subscriptions.Add(ContinueButton.Clicked().Add([this, &gameManager] {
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
      OpenSkillTreeButton(Panel().Bind<Button>("OpenSkillTreeButton")) {}

void QuestFailed::Init(platform::SignalBus& signalBus, core::GameManager& gameManager,
                       const std::string& reason, const UiContext& ui) {
    QuestTest.SetText("Quest " + QuestName() + " Failed.  " + reason);
    _subscriptions.Clear();
    _subscriptions.Add(ContinueButton.Clicked().Add([&gameManager] { gameManager.MainMenu(); }));
    _subscriptions.Add(SummaryButton.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SummaryToggleSignal{}); }));
    // The skill tree opens over the panel, which waits for the retry.
    _subscriptions.Add(OpenSkillTreeButton.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SkillTreeUIToggleSignal{}); }));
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
