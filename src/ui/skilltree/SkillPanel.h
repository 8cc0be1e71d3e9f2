#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/PrefabInstance.h"

namespace galewright::ui::skilltree {

class SkillButton;

// One tab of the skill tree: a view holding the tab's buttons and, under
// its one child named "Lines", the lines between them. Each time it becomes
// visible it selects its default skill, so the tab opens described.
class SkillPanel {
  public:
    // The three tabs, one per kind of skill.
    enum class SkillPanelType : std::int32_t { Strength = 0, Capacity = 1, Ability = 2 };

    // Binds the view's "Lines" (exactly one must exist) and "Buttons"
    // children; throws PrefabError naming the screen's prefab otherwise.
    SkillPanel(const platform::ui::PrefabInstance& screen, platform::ui::Widget& view,
               SkillPanelType type);

    // Takes a button made for this panel.
    void AddButton(SkillButton& button) { _buttons.push_back(&button); }
    // The panel's buttons, in the order they were added.
    [[nodiscard]] const std::vector<SkillButton*>& Buttons() const { return _buttons; }
    // Notices whether the view went from hidden to shown (itself or the
    // screen around it) and then selects the default skill.
    void UpdateVisibility();
    // Clicks the button of the default skill, if the panel has one.
    void SelectDefault();

    const SkillPanelType Type;
    // The tab's view, shown while its tab is on.
    platform::ui::Widget& View;
    // Where the panel's lines go, under its buttons.
    platform::ui::Widget& Lines;
    // Where the panel's buttons go.
    platform::ui::Widget& ButtonArea;
    // The button selected when the tab opens.
    const SkillButton* DefaultSkillToSelect = nullptr;

  private:
    std::vector<SkillButton*> _buttons;
    bool _wasVisible = false;
};

}  // namespace galewright::ui::skilltree
