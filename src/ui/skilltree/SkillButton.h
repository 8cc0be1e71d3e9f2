#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"
#include "ui/skilltree/LineDirection.h"
#include "ui/skilltree/SelectedSkillIcon.h"
#include "ui/skilltree/SkillLine.h"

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

namespace galewright::ui::skilltree {

class SkillIcons;
class SkillPanel;

// The button of one skill in a tab of the skill tree: its icon is tinted
// with the skill's colour once owned, lines come in from its prerequisites'
// buttons, and a click selects it (one selection box, on this button) and
// asks the description to show the skill. A skill that a quest's reward
// gives wears a badge naming the quest. Every other skill wears a tag with
// its state, so the whole tab reads at a glance: its price, lit on a lit
// button when the points pay for it; "LOCKED", with the icon and name
// faded, while no prerequisite is owned; "OWNED" once it is. Where two
// lines come in, a mark on them says that one of the two is enough.
class SkillButton {
  public:
    // Where the button's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/SkillUI/SkillButton";

    // Binds the button's widgets ("Icon", "Name"; the icon's "Initials", the
    // "Badge" with its "BadgeText", the "State" tag with its "StateText"
    // and the "Either" mark with its "EitherText" if it has them), throwing
    // PrefabError naming a missing one, and writes the skill's name on it.
    // The button sits in the panel's button area.
    SkillButton(const platform::ui::PrefabInstance& button, const progression::BaseSkill& skill,
                SkillPanel& panel, LineDirection input, LineDirection output);
    SkillButton(const SkillButton&) = delete;
    SkillButton& operator=(const SkillButton&) = delete;

    // Keeps the collaborators, listens for purchases and point changes,
    // shows the icon untinted, badges a quest's reward skill and binds the
    // click.
    void Init(progression::PlayerDataManager& playerGameManager,
              const SkillLineFactory& lineFactory,
              const SelectedSkillIconFactory& selectedSkillIconFactory,
              platform::SignalBus& signalBus, const SkillIcons& icons);
    // Once every button exists and is initialised: draws the lines from the
    // prerequisites among the given buttons, then tints the icon.
    void Start(std::span<SkillButton* const> allSkillButtons);
    // Tints the icon with the skill's colour when owned, white otherwise,
    // and shows the skill's state.
    void UpdateSkillIcon();
    // Shows the skill's state on its tag, its look and the either mark.
    void UpdateState();
    // Draws one line from each prerequisite's button to this one.
    void CreateLineToDependencies();
    // Clicks the button as a player would.
    void Click();

    // Where a line attaches on one of the button's sides, in the space of
    // the panel's buttons and lines.
    [[nodiscard]] platform::ui::Vec2 AttachPoint(LineDirection side) const;
    // The lines that come in from the prerequisites.
    [[nodiscard]] const std::vector<std::unique_ptr<SkillLine>>& Lines() const { return _lines; }
    // The panel the button belongs to.
    [[nodiscard]] SkillPanel& ParentPanel() const { return _parentSkillPanel; }

    // The skill the button stands for.
    const progression::BaseSkill& Skill;
    // Side where lines from the prerequisites attach.
    const LineDirection Input;
    // Side where lines to the skills that need this one attach.
    const LineDirection Output;
    platform::ui::Button& Widget;
    platform::ui::Image& Icon;
    platform::ui::Label& NameLabel;
    platform::ui::Label* Initials;
    // Shown on a quest's reward skill, with the quest's number.
    platform::ui::Widget* Badge;
    platform::ui::Label* BadgeText;
    // Names the skill's state: its price, "LOCKED" or "OWNED".
    platform::ui::Image* StateTag;
    platform::ui::Label* StateText;
    // Sits where the lines from two prerequisites meet: one is enough.
    platform::ui::Widget* EitherMark;
    platform::ui::Label* EitherText;

    // The colour of a button whose skill the points pay for.
    static constexpr platform::ui::Color kAffordableColor{0x1E, 0x5A, 0x80, 0xFF};
    // How faded a locked skill's icon and name are drawn.
    static constexpr float kLockedAlpha = 0.4f;

  private:
    void Clicked();

    SkillPanel& _parentSkillPanel;
    platform::ui::Widget& _lineParent;
    std::vector<SkillButton*> _allSkillButtons;
    progression::PlayerDataManager* _playerGameManager = nullptr;
    const SkillLineFactory* _lineFactory = nullptr;
    const SelectedSkillIconFactory* _selectedSkillIconFactory = nullptr;
    platform::SignalBus* _signalBus = nullptr;
    std::vector<std::unique_ptr<SkillLine>> _lines;
    // The prefab's colours, to go back to.
    platform::ui::Color _buttonColor;
    platform::ui::Color _eitherTextColor;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::skilltree
