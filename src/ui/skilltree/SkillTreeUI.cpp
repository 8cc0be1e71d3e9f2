/*
 * Builds the skill tree screen from the catalogue and keeps it in step with the player's progress.
 * The constructor makes the tabs and a placed button per skill; Init then connects them to the
 * signals and the progress. Toggle, on opening, refreshes points and buttons first, then lets
 * newly visible panels select their default skill, and last selects a skill given by a quest.
 * _givenSkill carries that skill from QuestCompleted to the next opening.
 */
#include "ui/skilltree/SkillTreeUI.h"

#include <utility>

#include <fmt/format.h>

#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Toggle.h"
#include "progression/PlayerDataManager.h"
#include "progression/SkillCatalogue.h"
#include "ui/skilltree/SkillTreeLayout.h"

namespace galewright::ui::skilltree {

using platform::ui::Widget;
using Type = SkillPanel::SkillPanelType;

namespace {

// Ties a kind, whose value is also its index into _panels and _tabs, to its widgets' names.
struct TabNames {
    Type type;
    const char* panel;
    const char* tab;
};

constexpr std::array<TabNames, 3> kTabs{{{Type::Strength, "StrengthPanel", "StrengthTab"},
                                         {Type::Capacity, "CapacityPanel", "CapacityTab"},
                                         {Type::Ability, "AbilityPanel", "AbilityTab"}}};

template <typename T>
std::vector<const progression::BaseSkill*> SkillsOf(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<const progression::BaseSkill*> out;
    out.reserve(list.size());
    for (const auto& skill : list) out.push_back(skill.get());
    return out;
}

}  // namespace

SkillTreeUI::SkillTreeUI(platform::ui::PrefabInstance panel, platform::ui::PrefabLoader& prefabs,
                         const progression::SkillCatalogue& catalogue)
    : BaseUI(std::move(panel)),
      SkillPointText(Panel().Bind<platform::ui::Label>("SkillPointText")),
      CloseButton(Panel().Bind<platform::ui::Button>("CloseButton")),
      _prefabs(prefabs),
      _icons(prefabs.Assets()),
      _lineFactory(SkillLine::FactoryFor(prefabs)),
      _selectedSkillIconFactory(SelectedSkillIcon::FactoryFor(prefabs)),
      _description(Panel()) {
    for (const TabNames& names : kTabs) {
        const auto index = static_cast<std::size_t>(names.type);
        _panels[index] =
            std::make_unique<SkillPanel>(Panel(), Panel().Bind<Widget>(names.panel), names.type);
    }
    // Listed in the order of the enum's values, because k indexes _panels below: strength 0,
    // capacity 1, abilities 2.
    const std::array<std::vector<const progression::BaseSkill*>, 3> kinds{
        SkillsOf(catalogue.strength), SkillsOf(catalogue.capacity), SkillsOf(catalogue.abilities)};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        SkillPanel& tab = *_panels[k];
        for (const SkillSlot& slot : SkillTreeLayout::Arrange(kinds[k], kSpacing)) {
            const platform::ui::PrefabInstance instance =
                _prefabs.Instantiate(SkillButton::kPrefab, tab.ButtonArea);
            instance.Root().Transform().anchoredPosition = slot.position;
            _buttons.push_back(std::make_unique<SkillButton>(
                instance, *slot.skill, tab, LineDirection::North, LineDirection::South));
            tab.AddButton(*_buttons.back());
            // The first root of the tree opens the tab.
            if (tab.DefaultSkillToSelect == nullptr && slot.tier == 0) {
                // Slots come back in catalogue order, not by tier, hence the tier test: if the
                // first skill depends on the second, the first has tier 1 and the second becomes
                // the default.
                tab.DefaultSkillToSelect = _buttons.back().get();
            }
        }
    }
    // One tab is on, and only its view is shown.
    auto& first = Panel().Bind<platform::ui::Toggle>(kTabs[0].tab);
    bool anyOn = false;
    for (const TabNames& names : kTabs) {
        anyOn = anyOn || Panel().Bind<platform::ui::Toggle>(names.tab).IsOn();
    }
    if (!anyOn) first.SetIsOn(true);
    for (const TabNames& names : kTabs) {
        const auto index = static_cast<std::size_t>(names.type);
        _tabs[index] = std::make_unique<SkillCategoryButton>(
            Panel().Bind<platform::ui::Toggle>(names.tab), *_panels[index]);
    }
}

std::unique_ptr<SkillTreeUI> SkillTreeUI::Create(platform::ui::PrefabLoader& prefabs,
                                                 platform::ui::Widget& parent,
                                                 const progression::SkillCatalogue& catalogue,
                                                 progression::PlayerDataManager& playerDataManager,
                                                 platform::SignalBus& signalBus) {
    // Built hidden, so the default skill is selected when it is first shown.
    platform::ui::PrefabInstance instance = prefabs.Instantiate(kPrefab, parent);
    instance.Root().SetActive(false);
    auto screen = std::make_unique<SkillTreeUI>(std::move(instance), prefabs, catalogue);
    screen->Init(playerDataManager, signalBus);
    screen->Hide();
    return screen;
}

void SkillTreeUI::Init(progression::PlayerDataManager& playerDataManager,
                       platform::SignalBus& signalBus) {
    _playerDataManager = &playerDataManager;
    // Drops the handlers of an earlier Init; with two toggle handlers, one signal would open the
    // screen and close it again.
    _subscriptions.Clear();
    _subscriptions.Add(signalBus.Subscribe<signals::SkillTreeUIToggleSignal>([this] { Toggle(); }));
    _subscriptions.Add(CloseButton.Clicked().Add([this] { Toggle(); }));
    _subscriptions.Add(signalBus.Subscribe<signals::SkillPointChangeSignal>(
        [this](const signals::SkillPointChangeSignal& signal) { ShowPoints(signal.Amount); }));
    _description.Init(playerDataManager, signalBus, _buttons, _icons);
    for (const auto& button : _buttons) {
        button->Init(playerDataManager, _lineFactory, _selectedSkillIconFactory, signalBus, _icons);
    }
    std::vector<SkillButton*> all;
    all.reserve(_buttons.size());
    for (const auto& button : _buttons) all.push_back(button.get());
    // A second pass, so that each button has been through Init before one is handed the full list.
    for (const auto& button : _buttons) button->Start(all);
    ShowPoints(playerDataManager.SaveData().SkillPoints);
    PanelsMayHaveChanged();
    // The latest completion of the run arrives at once: a screen made after
    // a quest that gave skills opens on them too.
    _subscriptions.Add(playerDataManager.QuestCompletedEvent().Subscribe(
        [this](std::int32_t questId) { QuestCompleted(questId); }));
}

void SkillTreeUI::Toggle() {
    BaseUI::Toggle();
    if (IsShown() && _playerDataManager != nullptr) {
        // Quests pay points without a point signal, and give skills while
        // the screen is closed, so an opening reads the progress.
        ShowPoints(_playerDataManager->SaveData().SkillPoints);
        for (const auto& button : _buttons) button->UpdateSkillIcon();
        _description.UpdateSkillLines();
        _description.UpdatePurchaseIcon();
    }
    // Comes after the refresh, because a panel that has just become visible clicks its default
    // skill. The given skill follows, so that its click has the last word.
    PanelsMayHaveChanged();
    if (IsShown()) ShowGivenSkill();
}

// Looks the quest up by id in both lists and notes the button of its first reward skill; a quest
// without rewards leaves an earlier note in place. While the screen is hidden, the note waits for
// Toggle.
void SkillTreeUI::QuestCompleted(std::int32_t questId) {
    if (_playerDataManager == nullptr) return;
    for (const auto* quests :
         {&_playerDataManager->RealisticQuests(), &_playerDataManager->GlobalWarmingQuests()}) {
        for (const auto& quest : *quests) {
            if (quest->id != questId || quest->rewardSkills.empty()) continue;
            _givenSkill = FindButton(quest->rewardSkills.front());
        }
    }
    if (IsShown()) ShowGivenSkill();
}

void SkillTreeUI::ShowGivenSkill() {
    // Taken and cleared in one step, so a gift is shown once and not again at later openings.
    SkillButton* button = std::exchange(_givenSkill, nullptr);
    if (button == nullptr) return;
    Tab(button->ParentPanel().Type).Tab.SetIsOn(true);
    // The panel must notice that it is visible before the click: it selects its default now, and
    // the click then moves the selection. Left for a later check, the default would override the
    // gift.
    PanelsMayHaveChanged();
    button->Click();
}

void SkillTreeUI::Hide() {
    BaseUI::Hide();
    // Lets the panels record that they are hidden; otherwise the next opening would not look like
    // a change to them and no default would be selected.
    PanelsMayHaveChanged();
}

// Exact match, first button wins. The button belongs to _buttons and lives as long as the screen.
SkillButton* SkillTreeUI::FindButton(std::string_view assetName) const {
    for (const auto& button : _buttons) {
        if (button->Skill.AssetName == assetName) return button.get();
    }
    return nullptr;
}

void SkillTreeUI::ShowPoints(std::int64_t points) {
    // Just 1 takes the singular text; 0 gives "0 Hurricane Points Available".
    SkillPointText.SetText(points == 1 ? std::string(kOnePointText)
                                       : fmt::format(fmt::runtime(kPointsFormat), points));
}

void SkillTreeUI::PanelsMayHaveChanged() {
    // Before Init the buttons are not wired, and a panel that finds itself visible would click
    // one.
    if (_playerDataManager == nullptr) return;
    for (const auto& panel : _panels) panel->UpdateVisibility();
}

}  // namespace galewright::ui::skilltree
