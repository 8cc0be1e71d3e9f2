/*
 * Fills the description area from one piece of shared state, the selected skill. Init has to come
 * first, since it supplies the player data and connects the handlers. A selection signal then
 * stores the skill, writes its fixed texts and ends in UpdatePurchaseIcon, which works out
 * everything that depends on ownership or points. That same refresh runs after a point change and
 * after a purchase request, so it reads the player data afresh instead of keeping a result.
 */
#include "ui/skilltree/SkillDescription.h"

#include <fmt/format.h>

#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/BaseSkill.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "ui/skilltree/SkillButton.h"
#include "ui/skilltree/SkillIcons.h"
#include "ui/skilltree/SkillState.h"

namespace galewright::ui::skilltree {

using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;
using progression::BaseSkill;

namespace {

// Only exactly 1 takes the singular: 0 gives "0 Points", 1 gives "1 Point".
std::string Points(std::int64_t points) {
    return fmt::format("{} {}", points, points == 1 ? "Point" : "Points");
}

// The skills of which one opens this skill; none when it is open from the
// start, since without a first prerequisite the second does not matter.
std::vector<const BaseSkill*> Prerequisites(const BaseSkill& skill) {
    std::vector<const BaseSkill*> out;
    if (skill.dependsOn == nullptr) return out;
    out.push_back(skill.dependsOn);
    // A second prerequisite equal to the first is dropped, otherwise the texts would read "A or
    // A".
    if (skill.dependsOn2 != nullptr && skill.dependsOn2 != skill.dependsOn) {
        out.push_back(skill.dependsOn2);
    }
    return out;
}

// "A" or "A or B", each skill named as the caller wants.
template <typename Name>
std::string OneOf(const std::vector<const BaseSkill*>& skills, const Name& name) {
    std::string text;
    for (const BaseSkill* skill : skills) {
        if (!text.empty()) text += " or ";
        text += name(*skill);
    }
    return text;
}

}  // namespace

// The two optional labels are searched for inside widgets bound earlier in this list, so the
// members' declaration order matters. The cast gives null when the label is absent or of another
// type, and later uses check for that.
SkillDescription::SkillDescription(const platform::ui::PrefabInstance& screen)
    : DescriptionIcon(screen.Bind<Image>("DescriptionIcon")),
      DescriptionIconInitials(dynamic_cast<Label*>(DescriptionIcon.FindByName("Initials"))),
      PurchaseButton(screen.Bind<Button>("PurchaseButton")),
      PurchasedIcon(screen.Bind<platform::ui::Widget>("PurchasedIcon")),
      DescriptionText(screen.Bind<Label>("DescriptionText")),
      DescriptionCostText(screen.Bind<Label>("DescriptionCostText")),
      UpgradeStatText(screen.Bind<Label>("UpgradeStatText")),
      SkillName(screen.Bind<Label>("SkillName")),
      RewardText(screen.Bind<Label>("RewardText")),
      RequirementText(screen.Bind<Label>("RequirementText")),
      RefusalText(screen.Bind<Label>("RefusalText")),
      PurchasedText(dynamic_cast<Label*>(PurchasedIcon.FindByName("Text"))) {}

void SkillDescription::Init(progression::PlayerDataManager& playerGameManager,
                            platform::SignalBus& signalBus,
                            const std::vector<std::unique_ptr<SkillButton>>& buttons,
                            const SkillIcons& icons) {
    _playerGameManager = &playerGameManager;
    _signalBus = &signalBus;
    // Only the vector's address is kept, so it must outlive this object; buttons added to it later
    // are still reached by UpdateSkillLines.
    _buttons = &buttons;
    _icons = &icons;
    // Old subscriptions go first, so that a repeated Init does not leave two click handlers that
    // each fire a purchase signal.
    _subscriptions.Clear();
    _subscriptions.Add(signalBus.Subscribe<signals::SkillButtonSignal>(
        [this](const signals::SkillButtonSignal& signal) { SkillButtonFired(signal); }));
    _subscriptions.Add(
        signalBus.Subscribe<signals::SkillPointChangeSignal>([this] { UpdatePurchaseIcon(); }));
    _subscriptions.Add(PurchaseButton.Clicked().Add([this] { PurchaseSkill(); }));
    // With nothing selected yet, this disables the purchase button and empties the refusal and
    // reward texts.
    UpdatePurchaseIcon();
}

void SkillDescription::SkillButtonFired(const signals::SkillButtonSignal& signal) {
    _selectedSkill = signal.Skill;
    if (_selectedSkill != nullptr) {
        DescriptionText.SetText(_selectedSkill->description);
        if (_icons != nullptr)
            _icons->Show(*_selectedSkill, DescriptionIcon, DescriptionIconInitials);
        const progression::Quest* reward =
            _playerGameManager != nullptr
                ? _playerGameManager->RewardingQuest(_selectedSkill->AssetName)
                : nullptr;
        // A skill given by quest 3 reads "Quest 3 reward"; an ordinary one with cost 2 reads "2
        // Points".
        DescriptionCostText.SetText(reward != nullptr ? fmt::format("Quest {} reward", reward->id)
                                                      : Points(_selectedSkill->cost));
        UpgradeStatText.SetText(_selectedSkill->ToString());
        SkillName.SetText(_selectedSkill->skillName);
        // A quest gives its reward skill whatever the storm owns before.
        const auto prerequisites = Prerequisites(*_selectedSkill);
        // The text is written even when there is nothing to require, so the previous skill's
        // requirement does not stay on screen.
        RequirementText.SetText(
            prerequisites.empty() || reward != nullptr
                ? std::string()
                : "Needs " + OneOf(prerequisites, [](const BaseSkill& p) { return p.skillName; }));
    }
    UpdatePurchaseIcon();
}

void SkillDescription::PurchaseSkill() {
    if (_signalBus == nullptr || _selectedSkill == nullptr) return;
    // This object changes no points or ownership itself; it only asks. The two refreshes below
    // read the player data, so they show the purchase only if its handler has finished when Fire
    // returns.
    _signalBus->Fire(signals::PurchaseSkillSignal{_selectedSkill});
    UpdatePurchaseIcon();
    UpdateSkillLines();
}

void SkillDescription::UpdatePurchaseIcon() {
    if (_playerGameManager == nullptr) return;
    const progression::BaseSkill* skill = _selectedSkill;
    const progression::Quest* reward =
        skill != nullptr ? _playerGameManager->RewardingQuest(skill->AssetName) : nullptr;
    const bool owned = _playerGameManager->HasSkill(skill);
    // Button and mark are decided separately: an owned skill shows the mark, an unowned one
    // without a quest shows the button, and an unowned quest reward shows neither.
    PurchaseButton.SetActive(!owned && reward == nullptr);
    PurchasedIcon.SetActive(owned);
    if (PurchasedText != nullptr) PurchasedText->SetText(reward != nullptr ? "Owned" : "Purchased");
    // The null test must come first because StateOf takes a reference. Affordable is the one state
    // that enables the button.
    PurchaseButton.SetInteractable(skill != nullptr &&
                                   StateOf(*skill, *_playerGameManager) == SkillState::Affordable);
    RefusalText.SetText(skill != nullptr ? Refusal(*skill) : std::string());
    if (reward == nullptr) {
        RewardText.SetText("");
    } else if (owned) {
        RewardText.SetText(fmt::format("A reward of quest {}, {}: your storm owns it for good.",
                                       reward->id, reward->questName));
    } else {
        RewardText.SetText(
            fmt::format("Free with quest {}, {}: complete it and your storm owns this skill.",
                        reward->id, reward->questName));
    }
}

// Uses the player data without a null check, relying on UpdatePurchaseIcon having returned early
// when there is none.
std::string SkillDescription::Refusal(const BaseSkill& skill) const {
    const SkillState state = StateOf(skill, *_playerGameManager);
    if (state != SkillState::Locked && state != SkillState::TooExpensive) return {};
    std::string text;
    if (state == SkillState::Locked) {
        // A prerequisite that a quest gives is got by playing, not buying.
        const auto named = [this](const BaseSkill& p) {
            const progression::Quest* quest = _playerGameManager->RewardingQuest(p.AssetName);
            return quest != nullptr ? fmt::format("{} (quest {})", p.skillName, quest->id)
                                    : p.skillName;
        };
        text = "Locked: get " + OneOf(Prerequisites(skill), named) + " first.";
    }
    // Computed for a locked skill too, so both obstacles can appear on two lines. With cost 5 and
    // 3 points, missing is 2 and the text says "You need 2 more points."; at zero or below nothing
    // is added.
    const std::int64_t missing =
        static_cast<std::int64_t>(skill.cost) - _playerGameManager->SkillPoints();
    if (missing > 0) {
        if (!text.empty()) text += "\n";
        text += fmt::format("You need {} more {}.", missing, missing == 1 ? "point" : "points");
    }
    return text;
}

void SkillDescription::UpdateSkillLines() {
    if (_playerGameManager == nullptr || _buttons == nullptr) return;
    // Goes through every button, not just the selected one, because one skill may be the
    // prerequisite of several others. Lines whose prerequisite is not owned keep their present
    // colour.
    for (const auto& button : *_buttons) {
        for (const auto& line : button->Lines()) {
            if (_playerGameManager->HasSkill(line->Skill))
                line->SetLineColor(SkillLine::kOwnedColor);
        }
    }
}

}  // namespace galewright::ui::skilltree
