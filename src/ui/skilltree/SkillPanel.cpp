/*
 * Checks a panel's layout on construction and selects a default skill whenever the panel opens.
 * UpdateVisibility compares the view's present visibility with the last one it saw, so it has to
 * be called after each change that may show or hide the view.
 */
#include "ui/skilltree/SkillPanel.h"

#include <fmt/format.h>

#include "platform/ui/PrefabError.h"
#include "progression/BaseSkill.h"
#include "ui/skilltree/SkillButton.h"

namespace galewright::ui::skilltree {

namespace {

// Searches the whole view and counts the matches, so a duplicate "Lines" fails as loudly as a
// missing one.
platform::ui::Widget& OnlyLines(const platform::ui::PrefabInstance& screen,
                                const platform::ui::Widget& view) {
    std::vector<platform::ui::Widget*> found;
    view.Visit([&found](platform::ui::Widget& w) {
        if (w.Name() == "Lines") found.push_back(&w);
    });
    if (found.size() != 1) {
        throw platform::ui::PrefabError(
            screen.Prefab(), fmt::format("panel \"{}\" needs exactly one widget \"Lines\", not {}",
                                         view.Name(), found.size()));
    }
    return *found.front();
}

platform::ui::Widget& Child(const platform::ui::PrefabInstance& screen,
                            const platform::ui::Widget& view, std::string_view name) {
    platform::ui::Widget* found = view.FindByName(name);
    if (found == nullptr) {
        throw platform::ui::PrefabError(
            screen.Prefab(), fmt::format("panel \"{}\" has no widget \"{}\"", view.Name(), name));
    }
    return *found;
}

}  // namespace

SkillPanel::SkillPanel(const platform::ui::PrefabInstance& screen, platform::ui::Widget& view,
                       SkillPanelType type)
    : Type(type),
      View(view),
      Lines(OnlyLines(screen, view)),
      ButtonArea(Child(screen, view, "Buttons")) {}

void SkillPanel::UpdateVisibility() {
    const bool visible = View.ActiveInHierarchy();
    const bool opened = visible && !_wasVisible;
    // Stored before the default is clicked, so a call back into UpdateVisibility during that click
    // does not count as another opening.
    _wasVisible = visible;
    if (opened) SelectDefault();
}

void SkillPanel::SelectDefault() {
    if (DefaultSkillToSelect == nullptr) return;
    for (SkillButton* button : _buttons) {
        // Buttons are matched by skill name, and the first match is clicked; with no match the
        // selection stays as it was.
        if (button->Skill.skillName == DefaultSkillToSelect->Skill.skillName) {
            button->Click();
            return;
        }
    }
}

}  // namespace galewright::ui::skilltree
