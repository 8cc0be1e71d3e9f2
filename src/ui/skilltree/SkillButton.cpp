/*
 * Runs one button of the skill tree: it shows whether the skill is owned, locked or for sale,
 * draws the lines to its prerequisites and answers clicks. A button is constructed, then given its
 * services by Init, then handed the list of buttons by Start, which needs those services to make
 * the lines. From then on purchase and skill point signals keep its look up to date. A click
 * announces the skill on the signal bus and moves the selection box here; it buys nothing itself.
 */
#include "ui/skilltree/SkillButton.h"

#include <cmath>

#include <fmt/format.h>

#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Polyline.h"
#include "progression/BaseSkill.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "ui/skilltree/SkillIcons.h"
#include "ui/skilltree/SkillPanel.h"
#include "ui/skilltree/SkillState.h"

namespace galewright::ui::skilltree {

using platform::ui::Color;

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// How the state tag looks: its words' colour on its own colour.
struct TagLook {
    Color background;
    Color text;
};
constexpr TagLook kAffordableTag{{0xFF, 0xD5, 0x4A, 0xFF}, {0x06, 0x20, 0x2B, 0xFF}};
constexpr TagLook kTooExpensiveTag{{0x4A, 0x24, 0x30, 0xFF}, {0xFF, 0x9C, 0x9C, 0xFF}};
constexpr TagLook kLockedTag{{0x2B, 0x3A, 0x4A, 0xFF}, {0xA9, 0xB8, 0xC7, 0xFF}};
constexpr TagLook kOwnedTag{{0x2E, 0x9E, 0x5B, 0xFF}, {0x06, 0x20, 0x2B, 0xFF}};

// Gives "1 POINT" for a cost of 1 and the plural for others, such as "3 POINTS" or "0 POINTS".
std::string Price(std::int32_t cost) {
    return fmt::format("{} {}", cost, cost == 1 ? "POINT" : "POINTS");
}

// Channels run from 0 to 1 and are clamped before the cast, since a larger value would not fit a
// byte: 0.5 becomes 127.5 and rounds to 128, 1.2 becomes 255.
Color ToColor(const progression::SkillColor& c) {
    const auto channel = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Null when there is no widget of that name and also when it is not a label; users of the result
// have to check it.
platform::ui::Label* OptionalLabel(const platform::ui::Widget& icon, std::string_view name) {
    return dynamic_cast<platform::ui::Label*>(icon.FindByName(name));
}

}  // namespace

// Some initialisers read other members: Initials needs Icon, and the two saved colours need Widget
// and EitherText, so those must be declared earlier in the class. The colours are saved before any
// state changes them, and UpdateState returns to them. The state tag and the either mark stay
// hidden until the first UpdateState.
SkillButton::SkillButton(const platform::ui::PrefabInstance& button,
                         const progression::BaseSkill& skill, SkillPanel& panel,
                         LineDirection input, LineDirection output)
    : Skill(skill),
      Input(input),
      Output(output),
      Widget(button.Bind<platform::ui::Button>(button.Root().Name())),
      Icon(button.Bind<platform::ui::Image>("Icon")),
      NameLabel(button.Bind<platform::ui::Label>("Name")),
      Initials(OptionalLabel(Icon, "Initials")),
      Badge(button.Root().FindByName("Badge")),
      BadgeText(OptionalLabel(button.Root(), "BadgeText")),
      StateTag(dynamic_cast<platform::ui::Image*>(button.Root().FindByName("State"))),
      StateText(OptionalLabel(button.Root(), "StateText")),
      EitherMark(button.Root().FindByName("Either")),
      EitherText(OptionalLabel(button.Root(), "EitherText")),
      _parentSkillPanel(panel),
      _lineParent(panel.Lines),
      _buttonColor(Widget.color),
      _eitherTextColor(EitherText != nullptr ? EitherText->TextColor() : Color{}) {
    NameLabel.SetText(skill.skillName);
    if (StateTag != nullptr) StateTag->SetActive(false);
    if (EitherMark != nullptr) EitherMark->SetActive(false);
}

void SkillButton::Init(progression::PlayerDataManager& playerGameManager,
                       const SkillLineFactory& lineFactory,
                       const SelectedSkillIconFactory& selectedSkillIconFactory,
                       platform::SignalBus& signalBus, const SkillIcons& icons) {
    // Only addresses are kept, so the manager, both factories and the bus must outlive their use
    // by this button.
    _playerGameManager = &playerGameManager;
    _lineFactory = &lineFactory;
    _selectedSkillIconFactory = &selectedSkillIconFactory;
    _signalBus = &signalBus;
    // Drops the handlers of an earlier Init, which would otherwise run alongside the new ones.
    _subscriptions.Clear();
    _subscriptions.Add(
        signalBus.Subscribe<signals::PurchaseSkillSignal>([this](const auto& signal) {
            // Only the button of the bought skill, matched by name, recolours its icon here; the
            // others refresh their state through the point signal below.
            if (signal.Skill != nullptr && signal.Skill->skillName == Skill.skillName) {
                UpdateSkillIcon();
            }
        }));
    // Every purchase changes the points too, and may open this skill.
    _subscriptions.Add(
        signalBus.Subscribe<signals::SkillPointChangeSignal>([this] { UpdateState(); }));
    icons.Show(Skill, Icon, Initials);
    Icon.color = kWhite;
    // The badge shows only for a skill that some quest rewards; a quest with id 7 reads "QUEST 7".
    const progression::Quest* reward = playerGameManager.RewardingQuest(Skill.AssetName);
    if (Badge != nullptr) Badge->SetActive(reward != nullptr);
    if (BadgeText != nullptr && reward != nullptr) {
        BadgeText->SetText(fmt::format("QUEST {}", reward->id));
    }
    _subscriptions.Add(Widget.Clicked().Add([this] { Clicked(); }));
}

// Call it after Init, and once: without the services no lines are made, and a second call would
// add the lines again. The list is copied but the buttons are not, so they must stay alive while
// it is used.
void SkillButton::Start(std::span<SkillButton* const> allSkillButtons) {
    _allSkillButtons.assign(allSkillButtons.begin(), allSkillButtons.end());
    // The lines come first because UpdateState counts them to decide whether the either mark
    // shows.
    CreateLineToDependencies();
    UpdateSkillIcon();
}

void SkillButton::UpdateSkillIcon() {
    if (_playerGameManager == nullptr) return;
    Icon.color = _playerGameManager->HasSkill(&Skill) ? ToColor(Skill.OwnedColor) : kWhite;
    UpdateState();
}

void SkillButton::UpdateState() {
    if (_playerGameManager == nullptr) return;
    const SkillState state = StateOf(Skill, *_playerGameManager);
    const bool locked = state == SkillState::Locked;
    // Only the icon and the name are dimmed for a locked skill; the state tag keeps its full
    // strength.
    Icon.SetGroupAlpha(locked ? kLockedAlpha : 1.0f);
    NameLabel.SetGroupAlpha(locked ? kLockedAlpha : 1.0f);
    Widget.color = state == SkillState::Affordable ? kAffordableColor : _buttonColor;
    if (StateTag != nullptr) {
        // A reward skill's badge already says where it comes from.
        StateTag->SetActive(state != SkillState::QuestReward);
        std::string words;
        TagLook look = kOwnedTag;
        switch (state) {
            case SkillState::Owned:
                words = "OWNED";
                break;
            case SkillState::QuestReward:
                // The tag is hidden in this state, so its words stay empty and it keeps the
                // starting look.
                break;
            case SkillState::Locked:
                words = "LOCKED";
                look = kLockedTag;
                break;
            case SkillState::Affordable:
                words = Price(Skill.cost);
                look = kAffordableTag;
                break;
            case SkillState::TooExpensive:
                words = Price(Skill.cost);
                look = kTooExpensiveTag;
                break;
        }
        StateTag->color = look.background;
        if (StateText != nullptr) {
            StateText->SetText(words);
            StateText->SetColor(look.text);
        }
    }
    // With two different prerequisites that both have a button in this panel there are two lines
    // and the mark shows. With just one of them here there is a single line, and with the same
    // skill named twice both lines carry that skill, so the mark stays hidden.
    if (EitherMark != nullptr) {
        // The mark joins two lines from two different skills; it turns
        // green like the lines once either skill is owned.
        EitherMark->SetActive(_lines.size() >= 2 && _lines[0]->Skill != _lines[1]->Skill);
        if (EitherText != nullptr) {
            EitherText->SetColor(_playerGameManager->PrerequisitesMet(&Skill)
                                     ? SkillLine::kOwnedColor
                                     : _eitherTextColor);
        }
    }
}

void SkillButton::CreateLineToDependencies() {
    if (_lineFactory == nullptr || _playerGameManager == nullptr) return;
    if (Skill.dependsOn == nullptr && Skill.dependsOn2 == nullptr) return;
    // Matches are collected in the order of the button list, not with dependsOn first. Skills are
    // compared by asset name, and the two tests are independent, so a button that matches both is
    // added twice.
    std::vector<const SkillButton*> prerequisites;
    for (const SkillButton* other : _allSkillButtons) {
        // Positions are only comparable inside one panel, so a prerequisite
        // shown in another tab gets no line here.
        if (&other->_parentSkillPanel != &_parentSkillPanel) continue;
        if (Skill.dependsOn != nullptr && other->Skill.AssetName == Skill.dependsOn->AssetName) {
            prerequisites.push_back(other);
        }
        if (Skill.dependsOn2 != nullptr && other->Skill.AssetName == Skill.dependsOn2->AssetName) {
            prerequisites.push_back(other);
        }
    }
    for (const SkillButton* prerequisite : prerequisites) {
        std::unique_ptr<SkillLine> line = _lineFactory->Create(_lineParent);
        auto& t = line->Line().Transform();
        t.sizeDelta = {1.0f, 1.0f};
        // The line runs from this button's input side to the prerequisite's output side.
        line->Line().points = {AttachPoint(Input), prerequisite->AttachPoint(prerequisite->Output)};
        line->Skill = &prerequisite->Skill;
        // Covers prerequisites that are already owned when the line is made. It has to come before
        // the move below, which leaves the local pointer empty.
        if (_playerGameManager->HasSkill(line->Skill)) line->SetLineColor(SkillLine::kOwnedColor);
        _lines.push_back(std::move(line));
    }
}

// Goes through the widget instead of calling Clicked directly, so a click made from code takes the
// widget's own path.
void SkillButton::Click() {
    Widget.Click();
}

// For a button at (100, 200) whose maximum corner is (40, 30), North gives (100, 230). The point
// is relative to the button's anchor, not to the screen.
platform::ui::Vec2 SkillButton::AttachPoint(LineDirection side) const {
    return Widget.Transform().anchoredPosition + AttachOffset(side, Widget.LocalRect());
}

void SkillButton::Clicked() {
    if (_signalBus == nullptr || _selectedSkillIconFactory == nullptr) return;
    _signalBus->Fire(signals::SkillButtonSignal{&Skill});
    // Old boxes must go before the new one is made: the new box carries the same tag and would be
    // destroyed with them.
    SelectedSkillIcon::DestroyAll(Widget);
    platform::ui::Widget& box = (*_selectedSkillIconFactory)(Widget);
    // Sets the box to its normal size and centres it on its anchor, whatever the prefab had
    // stored.
    box.Transform().localScale = 1.0f;
    box.Transform().anchoredPosition = {0.0f, 0.0f};
}

}  // namespace galewright::ui::skilltree
