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

namespace galewright::ui::skilltree {

using platform::ui::Color;

namespace {

constexpr Color kWhite{255, 255, 255, 255};

Color ToColor(const progression::SkillColor& c) {
    const auto channel = [](float v) {
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

platform::ui::Label* OptionalLabel(const platform::ui::Widget& icon, std::string_view name) {
    return dynamic_cast<platform::ui::Label*>(icon.FindByName(name));
}

}  // namespace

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
      _parentSkillPanel(panel),
      _lineParent(panel.Lines) {
    NameLabel.SetText(skill.skillName);
}

void SkillButton::Init(progression::PlayerDataManager& playerGameManager,
                       const SkillLineFactory& lineFactory,
                       const SelectedSkillIconFactory& selectedSkillIconFactory,
                       platform::SignalBus& signalBus, const SkillIcons& icons) {
    _playerGameManager = &playerGameManager;
    _lineFactory = &lineFactory;
    _selectedSkillIconFactory = &selectedSkillIconFactory;
    _signalBus = &signalBus;
    _subscriptions.Clear();
    _subscriptions.Add(
        signalBus.Subscribe<signals::PurchaseSkillSignal>([this](const auto& signal) {
            if (signal.Skill != nullptr && signal.Skill->skillName == Skill.skillName) {
                UpdateSkillIcon();
            }
        }));
    icons.Show(Skill, Icon, Initials);
    Icon.color = kWhite;
    const progression::Quest* reward = playerGameManager.RewardingQuest(Skill.AssetName);
    if (Badge != nullptr) Badge->SetActive(reward != nullptr);
    if (BadgeText != nullptr && reward != nullptr) {
        BadgeText->SetText(fmt::format("QUEST {}", reward->id));
    }
    _subscriptions.Add(Widget.Clicked().Add([this] { Clicked(); }));
}

void SkillButton::Start(std::span<SkillButton* const> allSkillButtons) {
    _allSkillButtons.assign(allSkillButtons.begin(), allSkillButtons.end());
    CreateLineToDependencies();
    UpdateSkillIcon();
}

void SkillButton::UpdateSkillIcon() {
    if (_playerGameManager == nullptr) return;
    Icon.color = _playerGameManager->HasSkill(&Skill) ? ToColor(Skill.OwnedColor) : kWhite;
}

void SkillButton::CreateLineToDependencies() {
    if (_lineFactory == nullptr || _playerGameManager == nullptr) return;
    if (Skill.dependsOn == nullptr && Skill.dependsOn2 == nullptr) return;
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
        line->Line().points = {AttachPoint(Input), prerequisite->AttachPoint(prerequisite->Output)};
        line->Skill = &prerequisite->Skill;
        if (_playerGameManager->HasSkill(line->Skill)) line->SetLineColor(SkillLine::kOwnedColor);
        _lines.push_back(std::move(line));
    }
}

void SkillButton::Click() {
    Widget.Click();
}

platform::ui::Vec2 SkillButton::AttachPoint(LineDirection side) const {
    return Widget.Transform().anchoredPosition + AttachOffset(side, Widget.LocalRect());
}

void SkillButton::Clicked() {
    if (_signalBus == nullptr || _selectedSkillIconFactory == nullptr) return;
    _signalBus->Fire(signals::SkillButtonSignal{&Skill});
    SelectedSkillIcon::DestroyAll(Widget);
    platform::ui::Widget& box = (*_selectedSkillIconFactory)(Widget);
    box.Transform().localScale = 1.0f;
    box.Transform().anchoredPosition = {0.0f, 0.0f};
}

}  // namespace galewright::ui::skilltree
