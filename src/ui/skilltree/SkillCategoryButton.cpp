/*
 * Keeps the panel's view in step with its toggle, once on construction and then on each change.
 */
#include "ui/skilltree/SkillCategoryButton.h"

#include "platform/ui/Toggle.h"
#include "ui/skilltree/SkillPanel.h"

namespace galewright::ui::skilltree {

SkillCategoryButton::SkillCategoryButton(platform::ui::Toggle& toggle, SkillPanel& panel)
    : Tab(toggle), View(panel.View), _panel(panel) {
    View.SetActive(toggle.IsOn());
    _subscription = toggle.ValueChanged().Add([this](bool on) { Changed(on); });
}

void SkillCategoryButton::Changed(bool on) {
    // The view switches first because UpdateVisibility reads its active state to detect an
    // opening.
    View.SetActive(on);
    _panel.UpdateVisibility();
}

}  // namespace galewright::ui::skilltree
