#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"
#include "ui/skilltree/SelectedSkillIcon.h"
#include "ui/skilltree/SkillButton.h"
#include "ui/skilltree/SkillCategoryButton.h"
#include "ui/skilltree/SkillDescription.h"
#include "ui/skilltree/SkillIcons.h"
#include "ui/skilltree/SkillLine.h"
#include "ui/skilltree/SkillPanel.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Label;
class PrefabLoader;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class PlayerDataManager;
class SkillCatalogue;
}  // namespace galewright::progression

namespace galewright::ui::skilltree {

// The skill tree screen: a full-screen panel with a tab per kind of skill
// (strength, capacity, ability), each a tree of skill buttons joined by lines
// from their prerequisites, and a description area that buys the selected
// skill. It decides no prices or rules: ownership and affordability come
// from the player's progress, and a purchase is asked for with
// PurchaseSkillSignal. Shown and hidden by SkillTreeUIToggleSignal and its
// close button. After a quest whose reward gives skills, it next opens on
// the tab of the first of them with that skill selected, so the player sees
// what the storm was given and why.
class SkillTreeUI final : public BaseUI {
  public:
    // Where the screen's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/SkillTreeUI";
    // The points line, and its words for a single point.
    static constexpr std::string_view kPointsFormat = "{} Hurricane Points Available";
    static constexpr std::string_view kOnePointText = "1 Hurricane Point Available";
    // Centre to centre between buttons, across a tier and between tiers.
    static constexpr platform::ui::Vec2 kSpacing{148.0f, 150.0f};

    // Binds the screen's widgets and builds one button per skill of the
    // catalogue in its kind's tab (throws PrefabError naming what is
    // missing); Init makes it work.
    SkillTreeUI(platform::ui::PrefabInstance panel, platform::ui::PrefabLoader& prefabs,
                const progression::SkillCatalogue& catalogue);
    // Makes the screen under a parent, wired and hidden: what a scene calls.
    static std::unique_ptr<SkillTreeUI> Create(platform::ui::PrefabLoader& prefabs,
                                               platform::ui::Widget& parent,
                                               const progression::SkillCatalogue& catalogue,
                                               progression::PlayerDataManager& playerDataManager,
                                               platform::SignalBus& signalBus);

    // Listens for the toggle signal, point changes and completed quests,
    // binds the close button, wires the description and the buttons, draws
    // the lines and shows the points.
    void Init(progression::PlayerDataManager& playerDataManager, platform::SignalBus& signalBus);
    // Shows the screen if hidden (with what the progress owns now), hides it
    // if shown.
    void Toggle() override;
    // Hides the screen.
    void Hide() override;

    // The button of a skill (by asset name), if it has one.
    [[nodiscard]] SkillButton* FindButton(std::string_view assetName) const;
    // The tab panel of a kind.
    [[nodiscard]] SkillPanel& TabPanel(SkillPanel::SkillPanelType type) const {
        return *_panels[static_cast<std::size_t>(type)];
    }
    // The tab of a kind.
    [[nodiscard]] SkillCategoryButton& Tab(SkillPanel::SkillPanelType type) const {
        return *_tabs[static_cast<std::size_t>(type)];
    }
    // Every skill button.
    [[nodiscard]] const std::vector<std::unique_ptr<SkillButton>>& Buttons() const {
        return _buttons;
    }
    // The description area.
    [[nodiscard]] SkillDescription& Description() { return _description; }

    platform::ui::Label& SkillPointText;
    platform::ui::Button& CloseButton;

  private:
    void ShowPoints(std::int64_t points);
    void PanelsMayHaveChanged();
    // Notes the first skill a newly completed quest gave, to open on it.
    void QuestCompleted(std::int32_t questId);
    // Turns to the tab of the noted skill and selects it.
    void ShowGivenSkill();

    platform::ui::PrefabLoader& _prefabs;
    SkillIcons _icons;
    SkillLineFactory _lineFactory;
    SelectedSkillIconFactory _selectedSkillIconFactory;
    std::array<std::unique_ptr<SkillPanel>, 3> _panels;
    std::vector<std::unique_ptr<SkillButton>> _buttons;
    std::array<std::unique_ptr<SkillCategoryButton>, 3> _tabs;
    SkillDescription _description;
    progression::PlayerDataManager* _playerDataManager = nullptr;
    SkillButton* _givenSkill = nullptr;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::skilltree
