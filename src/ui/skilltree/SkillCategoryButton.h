#pragma once

#include "platform/Subscription.h"

namespace galewright::platform::ui {
class Toggle;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::skilltree {

class SkillPanel;

// The tab of one skill panel: a toggle of the screen's toggle group that
// shows the panel's view while it is on and hides it while it is off.
class SkillCategoryButton {
  public:
    // Follows the toggle from now on and shows or hides the view to match
    // its present state.
    SkillCategoryButton(platform::ui::Toggle& toggle, SkillPanel& panel);

    // The toggle the tab sits on.
    platform::ui::Toggle& Tab;
    // The tab's panel view.
    platform::ui::Widget& View;

  private:
    void Changed(bool on);

    SkillPanel& _panel;
    platform::Subscription _subscription;
};

}  // namespace galewright::ui::skilltree
