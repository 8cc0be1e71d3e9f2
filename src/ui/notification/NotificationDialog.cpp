#include "ui/notification/NotificationDialog.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace galewright::ui::notification {

using platform::ui::Button;
using platform::ui::Label;

NotificationDialog::NotificationDialog(platform::ui::PrefabInstance dialog)
    : BaseUI(std::move(dialog)),
      TopBarText(Panel().Bind<Label>("TopBarText")),
      MessageText(Panel().Bind<Label>("MessageText")),
      OkButton(Panel().Bind<Button>("OkButton")),
      XButton(Panel().Bind<Button>("XButton")) {}

void NotificationDialog::Init(std::string_view severity, std::string_view message) {
    TopBarText.SetText(std::string(severity));
    MessageText.SetText(std::string(message));
    _subscriptions.Clear();
    // Closing removes the widgets at the tree's next clean-up, so a click
    // handler may close its own dialog.
    _subscriptions.Add(OkButton.Clicked().Add([this] { Close(); }));
    _subscriptions.Add(XButton.Clicked().Add([this] { Close(); }));
}

}  // namespace galewright::ui::notification
