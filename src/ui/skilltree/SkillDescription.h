#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Image;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class BaseSkill;
class PlayerDataManager;
}  // namespace galewright::progression
namespace galewright::signals {
struct SkillButtonSignal;
}

namespace galewright::ui::skilltree {

class SkillButton;
class SkillIcons;

// The description area of the skill tree: the selected skill's icon, name,
// description, cost, effects and prerequisites, with the purchase button,
// or the purchased mark once the skill is owned. A skill can be bought when
// the points pay for it and it has no first prerequisite or either of its
// prerequisites is owned; otherwise the area says what stands in the way,
// the missing prerequisites or the points still to earn, so the dimmed
// purchase button never leaves the player guessing. A skill that a quest's
// reward gives is never sold: instead of a price and the purchase button it
// names its quest, and says whether the storm has it yet.
class SkillDescription {
  public:
    // Binds the area's widgets in the screen's prefab ("DescriptionIcon",
    // "PurchaseButton", "PurchasedIcon", "DescriptionText",
    // "DescriptionCostText", "UpgradeStatText", "SkillName", "RewardText",
    // "RequirementText", "RefusalText"; the icon's "Initials" and the mark's
    // "Text" if they have them); throws PrefabError naming a missing one.
    explicit SkillDescription(const platform::ui::PrefabInstance& screen);
    SkillDescription(const SkillDescription&) = delete;
    SkillDescription& operator=(const SkillDescription&) = delete;

    // Keeps the collaborators, listens for selections and point changes and
    // binds the purchase button. buttons: every skill button of the screen,
    // whose lines turn green after a purchase.
    void Init(progression::PlayerDataManager& playerGameManager, platform::SignalBus& signalBus,
              const std::vector<std::unique_ptr<SkillButton>>& buttons, const SkillIcons& icons);
    // Shows the skill of a pressed skill button.
    void SkillButtonFired(const signals::SkillButtonSignal& signal);
    // Asks for the selected skill to be bought, then shows the outcome.
    void PurchaseSkill();
    // Shows the purchase button or the purchased mark, whether the selected
    // skill can be bought now and why not, and what its quest gives.
    void UpdatePurchaseIcon();
    // Turns green every line whose prerequisite is owned.
    void UpdateSkillLines();

    // The skill last selected, if any.
    [[nodiscard]] const progression::BaseSkill* SelectedSkill() const { return _selectedSkill; }

    platform::ui::Image& DescriptionIcon;
    platform::ui::Label* DescriptionIconInitials;
    platform::ui::Button& PurchaseButton;
    platform::ui::Widget& PurchasedIcon;
    platform::ui::Label& DescriptionText;
    platform::ui::Label& DescriptionCostText;
    platform::ui::Label& UpgradeStatText;
    platform::ui::Label& SkillName;
    // Which quest gives the selected skill, if one does.
    platform::ui::Label& RewardText;
    // The prerequisite rule: "Needs Storm Surge or Shearing Winds".
    platform::ui::Label& RequirementText;
    // Why the selected skill cannot be bought now; empty when it can.
    platform::ui::Label& RefusalText;
    // The purchased mark's words: "Purchased", or "Owned" for a reward.
    platform::ui::Label* PurchasedText;

  private:
    // What keeps the skill from being bought: the prerequisites to get
    // first, the points still to earn; empty when it can be bought, is
    // owned or comes with a quest.
    [[nodiscard]] std::string Refusal(const progression::BaseSkill& skill) const;

    progression::PlayerDataManager* _playerGameManager = nullptr;
    platform::SignalBus* _signalBus = nullptr;
    const std::vector<std::unique_ptr<SkillButton>>* _buttons = nullptr;
    const SkillIcons* _icons = nullptr;
    const progression::BaseSkill* _selectedSkill = nullptr;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::skilltree
