#pragma once

#include <string_view>

#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui

namespace galewright::ui::notification {

// A dialog that tells the player about a failure: a title (the severity), a
// message and two buttons (OK and the cross) that both close it. It lives
// until one of them is pressed.
class NotificationDialog final : public BaseUI {
  public:
    // Where the dialog's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/NotificationDialog";

    // Binds the widgets; throws PrefabError naming a missing one.
    explicit NotificationDialog(platform::ui::PrefabInstance dialog);

    // Shows the two texts; either button then closes the dialog.
    void Init(std::string_view severity, std::string_view message);

    platform::ui::Label& TopBarText;
    platform::ui::Label& MessageText;
    platform::ui::Button& OkButton;
    platform::ui::Button& XButton;

  private:
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::ui::notification
